/*
 * Runs Main against a fake system and a Goods.txt in a temporary folder, then checks what start-up
 * leaves in the catalogue and the play state. Qt Test calls init() before each test and each data
 * row, so the file is written afresh and a test may delete it. The folder is all the tests share.
 * Main's result is empty on success and holds the error otherwise.
 */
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
        // An empty name ends the listing; next_ then stays at the end, so further calls give empty
        // names again.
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
        // Binary mode keeps the fixture's bytes unchanged, and the temporary stream closes at the
        // end of the statement, so the file is complete before Main reads it.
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
        GameCatalogue catalogue;
        PlayState play;
        // Set beforehand, so the checks at the end show that Main clears the flags rather than
        // finding them clear.
        play.MonitorOwned[3] = true;
        play.HardDiskOwned[11] = true;
        QVERIFY(!Main(catalogue, play, system));
        QCOMPARE(int(play.TimeSpeed), 2);
        QCOMPARE(play.Money, 0); // the main window's load sets the money
        QCOMPARE(catalogue.WeekdayNames[1], std::string("Понедельник"));
        QCOMPARE(catalogue.WeekdayNames[7], std::string("Воскресенье"));
        QCOMPARE(catalogue.Cases[1].Name, std::string("Корпус AT"));
        QCOMPARE(catalogue.Cases[4].Price, 70);
        QCOMPARE(catalogue.Keyboards[1].Name, std::string("Клавиатура стандартная б/у"));
        QCOMPARE(catalogue.Keyboards[3].Price, 36);
        QCOMPARE(catalogue.Mice[2].Name, std::string("Genius NetScroll+"));
        QCOMPARE(catalogue.Mice[4].Price, 10);
        for (const GoodsItem& item : catalogue.Mice)
            QVERIFY(item.Info.empty() && item.Chance == 0.0 && item.MinYear == 0);
        QCOMPARE(int(play.CaseLevel + play.KeyboardLevel + play.MouseLevel + play.MotherboardIndex), 0);
        QVERIFY(!play.FloppyOwned && !play.ScsiOwned);
        QCOMPARE(catalogue.HardDisks[11].Name, std::string("disk 11"));
        // Nothing of the catalogue just read is owned.
        QVERIFY(!play.MonitorOwned[3]);
        QVERIFY(!play.HardDiskOwned[11]);
    }

    // The empty name that ends a listing counts as asked: 127 files take 128 requests. With 128
    // files the list is full before that name is reached, so the count is again 128, and a 129th
    // file is never asked for.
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
        GameCatalogue catalogue;
        PlayState play;
        QVERIFY(!Main(catalogue, play, system));
        QCOMPARE(system.patternAsked, std::string("/system/Media/*.wav"));
        QCOMPARE(int(catalogue.SoundCount), expectedCount);
        // The listing is not asked past the 128th name.
        QCOMPARE(system.namesAsked, expectedAsked);
        for (int i = 0; i < expectedCount; ++i)
            QCOMPARE(catalogue.SoundFiles[i], system.sounds[std::size_t(i)]);
        // With 128 sounds this reads index 128, so SoundFiles needs one entry more than the most
        // sounds it can hold.
        QVERIFY(catalogue.SoundFiles[catalogue.SoundCount].empty());
    }

    void noSystemFolderMeansNoSounds()
    {
        FakeSystem system;
        system.program = folder_.path().toStdString();
        // A sound is on offer, so a count of 0 comes from the empty system folder and not from an
        // empty listing.
        system.sounds = {"a.wav"};
        GameCatalogue catalogue;
        PlayState play;
        QVERIFY(!Main(catalogue, play, system));
        QCOMPARE(int(catalogue.SoundCount), 0);
        QCOMPARE(system.namesAsked, 0);
    }

    void missingCatalogueStopsStartUp()
    {
        QVERIFY(QFile::remove(folder_.filePath("Goods.txt")));
        FakeSystem system;
        // The slash at the end must not be doubled in the reported path; the other tests leave it
        // off.
        system.program = folder_.path().toStdString() + "/";
        GameCatalogue catalogue;
        PlayState play;
        const auto error = Main(catalogue, play, system);
        // Must come first: QVERIFY leaves the test on failure, so an empty error is not
        // dereferenced below.
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::FileNotFound);
        QCOMPARE(error->path, folder_.path().toStdString() + "/Goods.txt");
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
