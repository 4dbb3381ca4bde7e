#include "core/startup.h"
#include "support/catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace vostal;

namespace {

// A system whose sound listing holds the names it is given.
class FakeSystem final : public SystemAccess {
public:
    std::string program;
    std::string system;
    std::vector<std::string> sounds;
    std::string patternAsked;
    int namesAsked = 0;

    std::string programFolder() const override { return program; }
    std::string systemFolder() const override { return system; }
    std::string firstMatch(const std::string& pattern) override
    {
        patternAsked = pattern;
        next_ = 0;
        return nextMatch();
    }
    std::string nextMatch() override
    {
        ++namesAsked;
        return next_ < sounds.size() ? sounds[next_++] : std::string();
    }

private:
    std::size_t next_ = 0;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;

    void writeCatalogue() const
    {
        std::ofstream(folder_.filePath("Goods.txt").toStdString(), std::ios::binary)
            << test::makeCatalogueFixture().text();
    }

private slots:
    void init() { writeCatalogue(); }

    void fillsTheStateBeforeTheMainWindow()
    {
        FakeSystem system;
        system.program = folder_.path().toStdString();
        system.system = system.program;
        GameState state;
        QVERIFY(!Main(state, system));
        QCOMPARE(int(state.TimeSpeed), 2);
        QCOMPARE(state.Money, 0); // the main window's load sets the money
        QCOMPARE(state.WeekdayNames[1], std::string("Понедельник"));
        QCOMPARE(state.WeekdayNames[7], std::string("Воскресенье"));
        QCOMPARE(state.Cases[1].Name, std::string("Корпус AT"));
        QCOMPARE(state.Cases[4].Price, 70);
        QCOMPARE(state.Keyboards[1].Name, std::string("Клавиатура стандартная б/у"));
        QCOMPARE(state.Keyboards[3].Price, 36);
        QCOMPARE(state.Mice[2].Name, std::string("Genius NetScroll+"));
        QCOMPARE(state.Mice[4].Price, 10);
        for (const GoodsItem& item : state.Mice)
            QVERIFY(item.Info.empty() && item.Chance == 0.0 && item.MinYear == 0);
        QCOMPARE(int(state.CaseLevel + state.KeyboardLevel + state.MouseLevel + state.MotherboardIndex), 0);
        QVERIFY(!state.FloppyOwned && !state.ScsiOwned);
        QCOMPARE(state.HardDisks[11].Name, std::string("disk 11"));
    }

    void soundListing_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<int>("expectedAsked");
        QTest::newRow("none") << 0 << 0 << 1;
        QTest::newRow("127") << 127 << 127 << 128;
        QTest::newRow("128") << 128 << 128 << 128;
        QTest::newRow("129") << 129 << 128 << 128;
    }

    void soundListing()
    {
        QFETCH(int, files);
        QFETCH(int, expectedCount);
        QFETCH(int, expectedAsked);
        FakeSystem system;
        system.program = folder_.path().toStdString();
        system.system = "/system/";
        for (int i = 0; i < files; ++i)
            system.sounds.push_back("sound" + std::to_string(i) + ".wav");
        GameState state;
        QVERIFY(!Main(state, system));
        QCOMPARE(system.patternAsked, std::string("/system/Media/*.wav"));
        QCOMPARE(int(state.SoundCount), expectedCount);
        // The listing is not asked past the 128th name.
        QCOMPARE(system.namesAsked, expectedAsked);
        for (int i = 0; i < expectedCount; ++i)
            QCOMPARE(state.SoundFiles[i], system.sounds[std::size_t(i)]);
        QVERIFY(state.SoundFiles[state.SoundCount].empty());
    }

    void noSystemFolderMeansNoSounds()
    {
        FakeSystem system;
        system.program = folder_.path().toStdString();
        system.sounds = {"a.wav"};
        GameState state;
        QVERIFY(!Main(state, system));
        QCOMPARE(int(state.SoundCount), 0);
        QCOMPARE(system.namesAsked, 0);
    }

    void missingCatalogueStopsStartUp()
    {
        QVERIFY(QFile::remove(folder_.filePath("Goods.txt")));
        FakeSystem system;
        system.program = folder_.path().toStdString() + "/";
        GameState state;
        const auto error = Main(state, system);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::FileNotFound);
        QCOMPARE(error->path, folder_.path().toStdString() + "/Goods.txt");
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
