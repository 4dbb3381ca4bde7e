/*
 * Checks a start-up step that loads the goods catalogue from disk and then lists sound files. Each
 * test that calls Main points a fake system at a temporary folder holding a generated Goods.txt,
 * passes it an empty catalogue, and inspects both the filled catalogue and the calls the fake
 * recorded. Those records show when a listing stops and which folders are skipped, which the
 * catalogue alone can't tell. The folder rule for the player's sounds is tested directly, without
 * the fake or the file.
 */
#include "core/startup.h"
#include "support/catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace vostal;

namespace {

// A system whose sound listing holds the names it is given: those of the system
// folder, and those of the player's folder when it has one.
class FakeSystem final : public SystemAccess {
public:
    std::string program;
    std::string system;
    std::vector<std::string> sounds;
    std::string player;
    std::vector<std::string> playerSounds;
    // Holds the latest pattern only; patternsAsked keeps them all in order, so its size is the
    // number of folders listed.
    std::string patternAsked;
    std::vector<std::string> patternsAsked;
    int namesAsked = 0;

    std::string programFolder() const override { return program; }
    std::string systemFolder() const override { return system; }
    std::string playerSoundFolder() const override { return player; }
    std::string firstMatch(const std::string& pattern) override
    {
        patternAsked = pattern;
        patternsAsked.push_back(pattern);
        // The system folder is matched as a prefix, so a test's player folder must not lie beneath
        // it. An empty system folder matches any pattern and selects the system sounds.
        listing_ = pattern.starts_with(system) ? &sounds : &playerSounds;
        next_ = 0;
        return nextMatch();
    }
    std::string nextMatch() override
    {
        // Counts the call that returns the empty end marker too, and the first name, since
        // firstMatch comes through here. Listing two files to the end therefore counts 3.
        ++namesAsked;
        return next_ < listing_->size() ? (*listing_)[next_++] : std::string();
    }

private:
    const std::vector<std::string>* listing_ = &sounds;
    std::size_t next_ = 0;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests, so what a test changes in it stays until init() writes the
    // catalogue again.
    QTemporaryDir folder_;

    void writeCatalogue() const
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Main reads it. Binary mode keeps the line endings as the fixture made them.
        std::ofstream(folder_.filePath("Goods.txt").toStdString(), std::ios::binary)
            << test::makeCatalogueFixture().text();
    }

private slots:
    // Qt Test calls this before each test function and each data row, which lets a test delete
    // Goods.txt without harming the next.
    void init() { writeCatalogue(); }

    void fillsTheCatalogueBeforeTheMainWindow()
    {
        FakeSystem system;
        system.program = folder_.path().toStdString();
        system.system = system.program;
        GameCatalogue catalogue;
        // Main's result is false on success and otherwise holds the error.
        QVERIFY(!Main(catalogue, system));
        // Weekdays are indexed from 1, Monday, to 7, Sunday.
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
        QCOMPARE(catalogue.HardDisks[11].Name, std::string("disk 11"));
    }

    // The expected calls are the smaller of files + 1 and 128: 127 files need one more call to
    // meet the end marker, while 128 files fill the list and end it without one.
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
        QVERIFY(!Main(catalogue, system));
        // patternAsked is the last pattern, so this also shows that no other folder was listed
        // after the system's when the player's is empty.
        QCOMPARE(system.patternAsked, std::string("/system/Media/*.wav"));
        QCOMPARE(int(catalogue.SoundCount), expectedCount);
        // The listing is not asked past the 128th name.
        QCOMPARE(system.namesAsked, expectedAsked);
        for (int i = 0; i < expectedCount; ++i)
            QCOMPARE(catalogue.SoundFiles[i], system.sounds[std::size_t(i)]);
        // An empty name follows the last sound. With 128 sounds this reads index 128, so
        // SoundFiles needs at least 129 entries.
        QVERIFY(catalogue.SoundFiles[catalogue.SoundCount].empty());
    }

    // The player's own sounds follow the system's, by their full path, within the
    // same 128; the player's folder is listed only while there is room.
    void playerSoundsFollowTheSystemSounds_data()
    {
        QTest::addColumn<int>("systemFiles");
        QTest::addColumn<int>("playerFiles");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QString>("lastSound");
        QTest::addColumn<int>("foldersAsked");
        QTest::newRow("both") << 2 << 2 << 4 << "/home/p/.local/share/vostal/Media/own1.wav" << 2;
        QTest::newRow("only the player's") << 0 << 1 << 1 << "/home/p/.local/share/vostal/Media/own0.wav" << 2;
        // 127 system sounds leave one place, so own0 is taken and own1 and own2 are dropped.
        QTest::newRow("room for one") << 127 << 3 << 128 << "/home/p/.local/share/vostal/Media/own0.wav" << 2;
        QTest::newRow("no room") << 128 << 3 << 128 << "sound127.wav" << 1;
    }

    void playerSoundsFollowTheSystemSounds()
    {
        QFETCH(int, systemFiles);
        QFETCH(int, playerFiles);
        QFETCH(int, expectedCount);
        QFETCH(QString, lastSound);
        QFETCH(int, foldersAsked);
        FakeSystem system;
        system.program = folder_.path().toStdString();
        system.system = "/system";
        // This path already ends in Media/, so only *.wav is added to it, whereas the system
        // folder gets Media/ added as well.
        system.player = "/home/p/.local/share/vostal/Media/";
        for (int i = 0; i < systemFiles; ++i)
            system.sounds.push_back("sound" + std::to_string(i) + ".wav");
        for (int i = 0; i < playerFiles; ++i)
            system.playerSounds.push_back("own" + std::to_string(i) + ".wav");
        GameCatalogue catalogue;
        QVERIFY(!Main(catalogue, system));
        QCOMPARE(int(system.patternsAsked.size()), foldersAsked);
        QCOMPARE(system.patternsAsked.front(), std::string("/system/Media/*.wav"));
        if (foldersAsked == 2)
            QCOMPARE(system.patternsAsked.back(), std::string("/home/p/.local/share/vostal/Media/*.wav"));
        QCOMPARE(int(catalogue.SoundCount), expectedCount);
        if (systemFiles > 0)
            QCOMPARE(catalogue.SoundFiles[0], std::string("sound0.wav"));
        // Each row expects at least one sound, which keeps this index from going below zero.
        QCOMPARE(QString::fromStdString(catalogue.SoundFiles[expectedCount - 1]), lastSound);
        QVERIFY(catalogue.SoundFiles[catalogue.SoundCount].empty());
    }

    // The player's data folder by the XDG rules: $XDG_DATA_HOME when it is an
    // absolute path, ~/.local/share otherwise.
    void playerMediaFolderFollowsXdg_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << "/data/p" << "/home/p" << "/data/p/vostal/Media";
        QTest::newRow("set, trailing slash") << "/data/p/" << "/home/p" << "/data/p/vostal/Media";
        QTest::newRow("unset") << "" << "/home/p" << "/home/p/.local/share/vostal/Media";
        QTest::newRow("relative: ignored") << "data" << "/home/p/" << "/home/p/.local/share/vostal/Media";
        // The root's slash must not be doubled or stripped away to leave a relative path.
        QTest::newRow("the root") << "/" << "/home/p" << "/vostal/Media";
        // Without an absolute path from either value the result is empty, which Main takes as no
        // player folder.
        QTest::newRow("no home") << "" << "" << "";
        QTest::newRow("relative home") << "" << "home/p" << "";
    }

    void playerMediaFolderFollowsXdg()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, folder);
        QCOMPARE(QString::fromStdString(playerMediaFolder(xdgDataHome.toStdString(), home.toStdString())), folder);
    }

    void noSystemFolderMeansNoSounds()
    {
        FakeSystem system;
        system.program = folder_.path().toStdString();
        // A sound is on offer although both folders are empty, so a listing made by mistake would
        // show up in the count.
        system.sounds = {"a.wav"};
        GameCatalogue catalogue;
        QVERIFY(!Main(catalogue, system));
        QCOMPARE(int(catalogue.SoundCount), 0);
        QCOMPARE(system.namesAsked, 0);
    }

    void missingCatalogueStopsStartUp()
    {
        QVERIFY(QFile::remove(folder_.filePath("Goods.txt")));
        FakeSystem system;
        // The trailing slash checks that the reported path still has a single slash before
        // Goods.txt; the other tests pass the folder without one.
        system.program = folder_.path().toStdString() + "/";
        GameCatalogue catalogue;
        const auto error = Main(catalogue, system);
        // QVERIFY returns from the test on failure, so the error is not dereferenced below when
        // there is none.
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::FileNotFound);
        QCOMPARE(error->path, folder_.path().toStdString() + "/Goods.txt");
    }
};

// No application object is created. The moc output is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestStartup)
#include "test_startup.moc"
