/*
 * Runs the launcher and the Qt system layer against real temporary folders, checking what ends up
 * in the main window, the catalogue and the messages. A launcher test writes a game folder, builds
 * a system access over it, hands that and a set of fake services to a launcher, and reads the
 * results after start. Functions ending in _data supply rows that the test of the same name
 * fetches by column name. Both test classes point XDG_DATA_HOME at their own folder before their
 * first test, and main runs them one after the other in one process.
 */
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/saves/save_commands.h"
#include "ui/main/game_launcher.h"
#include "ui/platform/qt_system_access.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

using namespace vostal;
using namespace vostal::ui;

// A data folder of the test's own, so that the sounds of whoever runs it stay out.
class TestGameLauncher : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, because the environment variable keeps naming this folder
    // through all tests of the class; the folder is deleted with the object.
    QTemporaryDir dataHome_;

private slots:
    // Qt Test calls this slot once, before the first test of the class. The variable is
    // process-wide, so it stays in force until the other class sets its own.
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path())); }

    void startsTheMainWindow()
    {
        QTemporaryDir folder;
        test::writeGameFolder(folder.path(), 2);
        QtSystemAccess system(folder.path());
        test::FakeServices fakes;
        GameLauncher launcher(system, fakes.services);
        QVERIFY(launcher.start());
        QVERIFY(launcher.mainWindow() && launcher.mainWindow()->isVisible());
        QVERIFY(fakes.messages.shown.empty());
        // The count handed to writeGameFolder comes back exactly, which also shows that no sound
        // from outside the game folder was added.
        QCOMPARE(int(launcher.catalogue().SoundCount), 2);
        QCOMPARE(launcher.play().Money, 1000);
    }

    // vostal FILE: the saved game is loaded; a file it refuses is told about
    // over the main window, and the game starts new.
    void startsWithTheSavedGameNamed_data()
    {
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("message");
        // A complete save whose values differ from a new game's, so that a load can be told from a
        // fresh start. MotherboardName is the eleventh line, which is the line number the refusal
        // below quotes.
        const QByteArray save = "Vostal saved game, version 1\nMoney=250\nGameYear=3\nGameMonth=6\nGameDay=30\n"
                                "GameHour=23\nGameMinute=59\nGameWeekday=4\nTimeSpeed=3\nMotherboardIndex=2\n"
                                "MotherboardName=board 2\nCaseLevel=1\nFloppyOwned=0\nKeyboardLevel=0\n"
                                "MouseLevel=0\nScsiOwned=0\n";
        QTest::newRow("read") << save << 250 << "";
        // Only the name changes and MotherboardIndex stays 2, so the index still finds a board but
        // the name no longer agrees with the catalogue. The expected 1000 is the money of a new
        // game.
        QTest::newRow("refused")
            << QByteArray(save).replace("board 2", "ASUS P2B") << 1000
            << "Строка 11: материнская плата № 2 в этом каталоге товаров называется «board 2», а в "
               "сохранении «ASUS P2B»: игра сохранена с другим каталогом (Goods.txt).";
    }

    void startsWithTheSavedGameNamed()
    {
        QFETCH(QByteArray, save);
        QFETCH(int, money);
        QFETCH(QString, message);
        QTemporaryDir folder;
        test::writeGameFolder(folder.path(), 0);
        QFile file(folder.filePath("game.vostal"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(save);
        // Closing flushes the buffered bytes, so the launcher, which opens the file by name, finds
        // the whole save.
        file.close();
        QtSystemAccess system(folder.path());
        test::FakeServices fakes;
        GameLauncher launcher(system, fakes.services);
        // True is expected in both rows: a refused save does not stop the launch, unlike a faulty
        // catalogue.
        QVERIFY(launcher.start(file.fileName()));
        QVERIFY(launcher.mainWindow()->isVisible());
        QCOMPARE(launcher.play().Money, money);
        QCOMPARE(launcher.mainWindow()->List5->item(1)->text(), QStringLiteral("$%1").arg(money));
        if (message.isEmpty()) {
            QVERIFY(fakes.messages.shown.empty());
            // The save's day 30, month 6 and year 3 appear as 30.06.2003, and its TimeSpeed of 3
            // gives the timer an interval of 16.
            QCOMPARE(launcher.mainWindow()->List5->item(3)->text(), QString("30.06.2003"));
            QCOMPARE(launcher.mainWindow()->Timer1->interval(), 16);
            QCOMPARE(launcher.mainWindow()->saveCommands().currentFile(), file.fileName());
        } else {
            QCOMPARE(fakes.messages.shown.size(), std::size_t(1));
            // Only the end of the message is compared, so text before the reason is left open.
            QVERIFY2(fakes.messages.shown[0].text.endsWith(message), qPrintable(fakes.messages.shown[0].text));
            // The date of a new game. The day is written without a leading zero but the month with
            // one. The refused file must not become the current one either.
            QCOMPARE(launcher.mainWindow()->List5->item(3)->text(), QString("2.01.2002"));
            QVERIFY(launcher.mainWindow()->saveCommands().currentFile().isEmpty());
        }
    }

    // Each fault shows only its message, and no window ever opens.
    void catalogueFaultShowsOnlyTheMessage_data()
    {
        QTest::addColumn<QString>("catalogue"); // empty: no file at all
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << ""
                                 << "Не найден файл каталога товаров";
        QTest::newRow("one field short") << "<short>"
                                         << "Прочитано полей: 727 из 728";
        QTest::newRow("monitor year 256") << "<year256>"
                                          << "год монитора № 0";
        // Month 2 reads "фев\xFFраля": the place of the byte, and that the file is not read as Windows-1251.
        QTest::newRow("damaged UTF-8") << "<damaged>"
                                       << "Строка 2, столбец 4: байт 0xFF не может стоять здесь в тексте UTF-8";
        QTest::newRow("UTF-16") << "<utf16>"
                                << "Об этом говорит метка порядка байтов в его начале. Игра читает только UTF-8 (или "
                                   "Windows-1251): сохраните файл в кодировке UTF-8.";
    }

    void catalogueFaultShowsOnlyTheMessage()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        auto fixture = test::makeCatalogueFixture();
        if (catalogue == "<short>")
            fixture.fields.pop_back();
        // The field at offset 4 of the first monitor is its year, which the expected message names
        // as monitor № 0.
        if (catalogue == "<year256>")
            fixture.fields[test::kMonitorFields + 4] = "256";
        if (catalogue == "<damaged>")
            fixture.fields[1] = "фев\xFFраля";
        std::string bytes = fixture.text();
        // FF FE is the little-endian byte order mark, and utf16() gives the code units in the
        // machine's own order. The length is passed explicitly, two bytes a unit, because the zero
        // bytes inside ASCII characters would otherwise end the string early.
        if (catalogue == "<utf16>") {
            const QString text = QString::fromStdString(bytes);
            bytes = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.utf16()), std::size_t(text.size()) * 2);
        }
        const QString path = folder.filePath("Goods.txt");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the launcher reads the file. With the empty row nothing is written and the path
        // stays missing.
        if (!catalogue.isEmpty())
            std::ofstream(path.toStdString(), std::ios::binary) << bytes;

        QtSystemAccess system(folder.path());
        test::FakeServices fakes;
        // Checks during the message, not just after start returns, that no window exists.
        // topLevelWidgets also lists hidden ones, so a main window created but not yet shown would
        // fail too. QVERIFY here leaves only the lambda, but the failure is still recorded.
        fakes.messages.whileOpen = [] { QVERIFY(QApplication::topLevelWidgets().isEmpty()); };
        GameLauncher launcher(system, fakes.services);
        QVERIFY(!launcher.start());
        QVERIFY(launcher.mainWindow() == nullptr);
        QCOMPARE(fakes.messages.shown.size(), std::size_t(1));
        const test::ShownMessage& shown = fakes.messages.shown.front();
        QVERIFY2(shown.text.contains(expected), qPrintable(shown.text));
        // The full path must appear in each row, including the one where the file does not exist.
        QVERIFY2(shown.text.contains(path), qPrintable(shown.text));
        QCOMPARE(shown.icon, MessageIcon::Critical);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

// Checks file listing and folder lookup on QtSystemAccess directly, without a launcher or window.
// Where the catalogue matters, Main is called with the same system object to show what the loading
// makes of the listing.
class TestSystemAccess : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dataHome_;

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path())); }

    // The player's own sounds, in vostal/Media of $XDG_DATA_HOME, come after the
    // shipped ones by their full path; the shipped folder stays as it is.
    void listsThePlayersOwnSoundsAfterTheShipped()
    {
        QTemporaryDir folder;
        test::writeGameFolder(folder.path(), 1);
        QVERIFY(QDir(dataHome_.path()).mkpath(QStringLiteral("vostal/Media")));
        const QString own = dataHome_.path() + QStringLiteral("/vostal/Media/мой звук.wav");
        QFile sound(own);
        // An empty file is enough, since the sound is listed by its name and its content plays no
        // part here.
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.close();
        QtSystemAccess system(folder.path());
        QCOMPARE(QString::fromStdString(system.playerSoundFolder()), dataHome_.path() + QStringLiteral("/vostal/Media"));

        GameCatalogue catalogue;
        // Main's result converts to false when the catalogue loaded without a fault.
        QVERIFY(!Main(catalogue, system));
        QCOMPARE(int(catalogue.SoundCount), 2);
        QCOMPARE(QString::fromStdString(catalogue.SoundFiles[0]), QStringLiteral("sound0.wav"));
        QCOMPARE(QString::fromStdString(catalogue.SoundFiles[1]), own);
        // dataHome_ is shared by the tests of this class, so a file left here would be added to
        // the sounds that later tests load.
        QVERIFY(QFile::remove(own));
    }

    void listsOrdinaryWaveFilesByBareName()
    {
        QTemporaryDir folder;
        QDir media(folder.path());
        // Creates Media and, inside it, a directory whose name fits the pattern, to show that only
        // files are listed.
        media.mkpath("Media/folder.wav");
        for (const char* name : {"a.wav", "LOUD.WAV", ".hidden.wav", "notes.txt", "wav"}) {
            QFile file(media.filePath(QString("Media/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // "звонок.wav" in code page 1251, as unpacked from an old Windows archive:
        // listed as the same bytes, or it could not be opened again.
        const QByteArray cp1251Name("\xE7\xE2\xEE\xED\xEE\xEA.wav");
        // Opened with the system call because a QString name would be encoded again on its way to
        // the disk, and these bytes are not valid UTF-8. The joined path is a temporary that lives
        // until the end of the statement, long enough for the call.
        const int fd = ::open((QFile::encodeName(folder.path()) + "/Media/" + cp1251Name).constData(),
                              O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        QtSystemAccess system(folder.path());
        QList<QByteArray> names;
        // firstMatch begins a listing and nextMatch continues it, so the position is kept in the
        // system object; an empty name marks the end.
        for (std::string name = system.firstMatch(folder.path().toStdString() + "/Media/*.wav"); !name.empty();
             name = system.nextMatch())
            names << QByteArray::fromStdString(name);
        // Sorting makes the comparison independent of directory order. Bytes compare as unsigned,
        // so the capital L (4C) comes before a (61), and the name starting with E7 comes last.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, QList<QByteArray>({"LOUD.WAV", "a.wav", cp1251Name}));
        // Asking again after the end still gives an empty name, and a folder that does not exist
        // gives one at once.
        QCOMPARE(system.nextMatch(), std::string());
        QCOMPARE(system.firstMatch(folder.path().toStdString() + "/None/*.wav"), std::string());
    }

    void manySoundsStopAt128InListingOrder()
    {
        QTemporaryDir folder;
        // One more than the 128 the catalogue takes, so exactly one sound must be dropped.
        test::writeGameFolder(folder.path(), 129);
        QtSystemAccess system(folder.path());
        QStringList listed;
        for (std::string name = system.firstMatch(folder.path().toStdString() + "/Media/*.wav"); !name.empty();
             name = system.nextMatch())
            listed << QString::fromStdString(name);
        // The listing itself has no limit: all 129 names come through, and the cut to 128 happens
        // while the catalogue is loaded.
        QCOMPARE(listed.size(), 129);

        GameCatalogue catalogue;
        QVERIFY(!Main(catalogue, system));
        QCOMPARE(int(catalogue.SoundCount), 128);
        for (int i = 0; i < 128; ++i)
            QCOMPARE(QString::fromStdString(catalogue.SoundFiles[i]), listed.at(i));
        QVERIFY(catalogue.SoundFiles[128].empty());
    }

    // An installed game keeps its data apart from its binary.
    void programFolderOfAnInstalledGame()
    {
        QTemporaryDir prefix;
        QDir(prefix.path()).mkpath("bin");
        const QString binary = prefix.filePath("bin");
        // While the data folder does not exist, the binary's own folder is the answer. A new
        // QtSystemAccess is built for each check, so none can reuse an earlier answer.
        QCOMPARE(QString::fromStdString(QtSystemAccess(binary).programFolder()), binary);
        QDir(prefix.path()).mkpath(QDir::cleanPath("bin/" VOSTAL_DATA_DIR_FROM_BINARY));
        const QString data = QDir::cleanPath(binary + "/" VOSTAL_DATA_DIR_FROM_BINARY);
        // canonicalPath gives an empty string for a missing folder, so the expected value can be
        // taken only after mkpath. It also resolves symbolic links, which the temporary path may
        // contain.
        QCOMPARE(QString::fromStdString(QtSystemAccess(binary).programFolder()), QDir(data).canonicalPath());
        QCOMPARE(QString::fromStdString(QtSystemAccess(binary).systemFolder()), QDir(data).canonicalPath());
    }

    // The sound module stands beside a build tree's binary, in the library folder of an installed game.
    void soundModuleOfABuildTreeAndOfAnInstalledGame()
    {
        QTemporaryDir prefix;
        QDir(prefix.path()).mkpath("bin");
        const QString binary = prefix.filePath("bin");
        // The path beside the binary is returned even though no module file exists there yet.
        QCOMPARE(QtSystemAccess(binary).soundModulePath(), binary + "/libvostal-sound.so");
        const QString modules = QDir::cleanPath(binary + "/" VOSTAL_MODULE_DIR_FROM_BINARY);
        QVERIFY(QDir().mkpath(modules));
        // A folder without the module is not where it stands.
        QCOMPARE(QtSystemAccess(binary).soundModulePath(), binary + "/libvostal-sound.so");
        // Creating the file is what switches the answer from the binary's folder to the library
        // folder; the empty folder alone did not.
        QFile module(modules + "/libvostal-sound.so");
        QVERIFY(module.open(QIODevice::WriteOnly));
        module.close();
        QCOMPARE(QtSystemAccess(binary).soundModulePath(), QDir(modules).canonicalPath() + "/libvostal-sound.so");
    }
};

// The application object must exist before any widget, and both runs share it. The single |
// evaluates both sides, so a failure in one class does not skip the other. qExec returns a count
// of failures, and the combined value is zero only if both are: 1 | 2 gives 3.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestGameLauncher launcher;
    TestSystemAccess system;
    return QTest::qExec(&launcher, argc, argv) | QTest::qExec(&system, argc, argv);
}

#include "test_game_launcher.moc"
