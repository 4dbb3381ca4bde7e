// The game menu's commands on the main window: F2, F5 and F6 pressed as keys
// with the menu bar hidden, the fake dialogs answering; what is shown after a
// load or a new game; failed saves and refused loads; the save at the end.

#include "core/saved_game.h"
#include "support/clicks.h"
#include "support/files.h"
#include "support/started_game.h"
#include "ui/main/frmClock.h"
#include "ui/main/frmComp.h"
#include "ui/saves/autosave_session.h"
#include "ui/saves/save_commands.h"
#include "ui/platform/file_dialogs.h"
#include "ui/shop/frmUpgrade.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace vostal;
using namespace vostal::ui;

namespace {

// A save a player could have made: every kind of possession, a slow speed.
const char* const kSavedText = "Vostal saved game, version 1\n"
                               "Money=4321\n"
                               "GameYear=5\n"
                               "GameMonth=3\n"
                               "GameDay=15\n"
                               "GameHour=10\n"
                               "GameMinute=7\n"
                               "GameWeekday=2\n"
                               "TimeSpeed=0\n"
                               "MotherboardIndex=4\n"
                               "MotherboardName=board 4\n"
                               "CaseLevel=2\n"
                               "FloppyOwned=1\n"
                               "KeyboardLevel=1\n"
                               "MouseLevel=3\n"
                               "ScsiOwned=1\n"
                               "Monitor.3=monitor 3\n"
                               "Processor.40=cpu 40\n"
                               "Memory.0=memory 0\n"
                               "HardDisk.11=disk 11\n";

using test::fileBytes;
using test::writeFile;

// Everything one test needs: a started game, the main window over it, and the fake file dialogs
// that answer for the player. The window is built from parts of `game`, so `game` has to stay
// declared before it: members are built in that order and destroyed in reverse. `files` is a
// reference into the same fakes, so an answer set there is the one the window's commands get.
struct MenuFixture {
    test::StartedGame game;
    frmComp window{game.catalogue, game.play, game.fakes.services};
    test::FakeFileDialogs& files = game.fakes.files;

    MenuFixture()
    {
        // Stopped so that no timer tick can change the play between two steps; the tests compare
        // exact times and whole files.
        window.Timer1->stop();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Only joins the path; nothing is created or checked, so the name may also stand for a file
    // that must not exist yet.
    QString inHome(const QString& name) const { return files.home.filePath(name); }
    // `r` must be a row that exists, since `item()` gives null beyond the last one. The tests read
    // the money in row 1 and the date in row 3.
    QString row(int r) const { return window.List5->item(r)->text(); }
    // The key goes to the window's `QWindow`, not to a chosen control. That handle exists only
    // once the window has been shown, which the constructor sees to.
    void press(Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    // Gives the index of the first checked speed entry, 0 to 4, or -1 when none is checked. The
    // number compares directly with `TimeSpeed` in a save: 0 in `kSavedText`, 2 in a new game.
    int checkedSpeed() const
    {
        for (int i = 0; i < 5; ++i)
            if (window.mnt[std::size_t(i)]->isChecked())
                return i;
        return -1;
    }
};

} // namespace

// QtTest runs each private slot as a test of its own, except `_data` slots, which supply rows to
// the test they are named after. Tests that need a window build their own `MenuFixture`, so no
// play, answers or messages pass from one to the next.
class TestGameMenu : public QObject {
    Q_OBJECT

private slots:
    void f5AsksForAFileInTheSavesFolderThenSavesThereWithoutAsking()
    {
        MenuFixture f;
        QVERIFY(!f.window.menuBar()->isVisible());
        const QString folder = f.inHome("saves");
        // The folder is absent before the key is pressed, so finding the saved file in it below
        // also shows that F5 creates the folder.
        QVERIFY(!QFileInfo::exists(folder));
        // The answer has no extension; the file is expected under the same name with `.vostal`
        // added.
        f.files.saveAnswers = {QDir(folder).filePath("вечер")};
        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn, QStringList{folder});
        const QString saved = QDir(folder).filePath("вечер.vostal");
        QCOMPARE(f.window.saveCommands().currentFile(), saved);
        // The whole file of a new game. The motherboard's name is written even when empty, while
        // monitors, processors, memory and disks have no line at all when none is owned.
        QCOMPARE(fileBytes(saved), QByteArray("Vostal saved game, version 1\nMoney=1000\nGameYear=2\nGameMonth=1\n"
                                              "GameDay=2\nGameHour=8\nGameMinute=1\nGameWeekday=7\nTimeSpeed=2\n"
                                              "MotherboardIndex=0\nMotherboardName=\nCaseLevel=0\nFloppyOwned=0\n"
                                              "KeyboardLevel=0\nMouseLevel=0\nScsiOwned=0\n"));

        // Changed behind the window's back so that the second save differs from the first: 1000
        // becomes 77. The count of questions staying at 1 shows that the known file was used
        // again.
        f.game.play.Money = 77;
        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn.size(), 1);
        QVERIFY(fileBytes(saved).contains("\nMoney=77\n"));
        QVERIFY(f.game.fakes.messages.shown.empty());
    }

    void saveAsAlwaysAsksAndACancelSavesNothing()
    {
        MenuFixture f;
        // The answers are taken in order, one for each question. The empty string is a cancelled
        // dialog, after which the current file is still the one from the first answer.
        f.files.saveAnswers = {f.inHome("one.vostal"), QString()};
        f.window.mnSaveAs->trigger();
        f.window.mnSaveAs->trigger();
        QCOMPARE(f.files.askedIn.size(), 2);
        QCOMPARE(f.window.saveCommands().currentFile(), f.inHome("one.vostal"));
        QVERIFY(QFileInfo::exists(f.inHome("one.vostal")));
    }

    void f6LoadsAndEverythingShownFollows()
    {
        MenuFixture f;
        frmClock& clock = f.window.clockWindow();
        // The clock is opened before the load, so its labels must be refreshed by the load itself
        // and not merely filled in on opening. The main window is then made active again, because
        // the newly shown clock may have taken that from it.
        clock.show();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        writeFile(f.inHome("saved.vostal"), kSavedText);
        f.files.openAnswers = {f.inHome("saved.vostal")};
        f.press(Qt::Key_F6);

        QCOMPARE(f.files.askedIn, QStringList{f.inHome("saves")});
        QVERIFY(f.game.fakes.messages.shown.empty());
        QCOMPARE(f.row(1), QString("$4321"));
        // `GameYear=5` is shown as 2005, counted from 2000. The month is padded to two digits; the
        // day is not, as the new game's "2.01.2002" shows further down.
        QCOMPARE(f.row(3), QString("15.03.2005"));
        QCOMPARE(clock.Label1->text(), QString("Вторник"));
        QCOMPARE(clock.Label3->text(), QString(" 15 марта 2005 г."));
        // The hour and the minute stand in separate labels, the colon belonging to the hour.
        // Minute 7 must appear as "07".
        QCOMPARE(clock.Label4->text(), QString(" 10:"));
        QCOMPARE(clock.Label2->text(), QString("07"));
        QCOMPARE(f.checkedSpeed(), 0);
        // The speed sets the timer's interval as well as the menu mark: speed 0 gives 1000 ms
        // here, speed 2 gives 50 ms after a new game.
        QCOMPARE(f.window.Timer1->interval(), 1000);
        const PlayState& s = f.game.play;
        QCOMPARE(s.MotherboardIndex, uint8_t(4));
        QCOMPARE(s.CaseLevel, uint8_t(2));
        QVERIFY(s.FloppyOwned && s.ScsiOwned);
        QCOMPARE(s.KeyboardLevel, uint8_t(1));
        QCOMPARE(s.MouseLevel, uint8_t(3));
        QVERIFY(s.MonitorOwned[3] && s.ProcessorOwned[40] && s.MemoryOwned[0] && s.HardDiskOwned[11]);
        // The neighbours of owned items 3 and 40 must stay unowned, which catches an index shifted
        // by one.
        QVERIFY(!s.MonitorOwned[4] && !s.ProcessorOwned[39]);
        QCOMPARE(f.window.saveCommands().currentFile(), f.inHome("saved.vostal"));

        // The next F5 writes back to the loaded file, the same bytes.
        f.press(Qt::Key_F5);
        // Still 1: that one question came from F6.
        QCOMPARE(f.files.askedIn.size(), 1);
        QCOMPARE(fileBytes(f.inHome("saved.vostal")), QByteArray(kSavedText));
    }

    void f2AsksAndOnYesStartsANewGame()
    {
        MenuFixture f;
        writeFile(f.inHome("saved.vostal"), kSavedText);
        // Loaded directly, not through F6, so no file dialog is asked yet and the count at the end
        // of the test starts from zero.
        QVERIFY(f.window.saveCommands().load(f.inHome("saved.vostal")));

        f.game.fakes.messages.answers = {kMessageNo};
        f.press(Qt::Key_F2);
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.game.fakes.messages.shown[0].text, QString("Начать новую игру?"));
        QCOMPARE(f.game.fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        // After "no" the loaded money is still shown, so the question comes before anything is
        // reset.
        QCOMPARE(f.row(1), QString("$4321"));

        f.game.fakes.messages.answers = {kMessageYes};
        f.press(Qt::Key_F2);
        QCOMPARE(f.row(1), QString("$1000"));
        QCOMPARE(f.row(3), QString("2.01.2002"));
        QCOMPARE(f.checkedSpeed(), 2);
        QCOMPARE(f.window.Timer1->interval(), 50);
        const PlayState& s = f.game.play;
        QCOMPARE(s.Time.GameHour, uint8_t(8));
        QCOMPARE(s.Time.GameMinute, uint8_t(1));
        QCOMPARE(s.Time.GameWeekday, uint8_t(7));
        QCOMPARE(s.MotherboardIndex, uint8_t(0));
        QVERIFY(!s.FloppyOwned && !s.ScsiOwned && !s.MonitorOwned[3] && !s.HardDiskOwned[11]);
        // The levels are unsigned, so their sum is 0 only when each of them is 0.
        QCOMPARE(s.CaseLevel + s.KeyboardLevel + s.MouseLevel, 0);

        // Nothing to save to now: F5 asks.
        f.press(Qt::Key_F5);
        QCOMPARE(f.files.askedIn.size(), 1);
    }

    void theKeysWorkWithTheMenuBarShownToo()
    {
        MenuFixture f;
        // A click near the corner of the window's central area brings up the menu bar, which is
        // hidden at the start.
        test::clickAt(f.window.centralWidget(), QPoint(2, 2));
        QVERIFY(f.window.menuBar()->isVisible());
        // A cancel is enough here: the test only needs to know that F6 reached the dialog, once
        // and not twice.
        f.files.openAnswers = {QString()};
        f.press(Qt::Key_F6);
        QCOMPARE(f.files.askedIn.size(), 1);
    }

    void theKeysDoNothingWhileTheShopIsOpen()
    {
        MenuFixture f;
        // Declared after `f`, so the shop is destroyed before the main window that made it.
        const std::unique_ptr<frmUpgrade> opened = f.window.makeShop();
        frmUpgrade& shop = *opened;
        shop.show();
        shop.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shop));
        for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6}) {
            QTest::keyClick(shop.windowHandle(), key);
            // The main window gets each key as well, so the commands must hold back by themselves
            // even when a key reaches it behind the shop.
            QTest::keyClick(f.window.windowHandle(), key);
        }
        QVERIFY(f.files.askedIn.isEmpty());
        QVERIFY(f.game.fakes.messages.shown.empty());
    }

    void aRefusedFileLeavesTheRunningGameAsItWas()
    {
        MenuFixture f;
        writeFile(f.inHome("first.vostal"), kSavedText);
        // A first load takes the play away from its starting values, so a refused file that reset
        // the game would show up in the comparison with `before`.
        QVERIFY(f.window.saveCommands().load(f.inHome("first.vostal")));
        const PlayState before = f.game.play;
        const QByteArray bad = QByteArray(kSavedText).replace("GameMonth=3", "GameMonth=13");
        writeFile(f.inHome("bad.vostal"), bad);
        f.files.openAnswers = {f.inHome("bad.vostal")};
        f.press(Qt::Key_F6);

        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(f.game.fakes.messages.shown[0].text,
                 "Не удаётся загрузить сохранённую игру:\n" + f.inHome("bad.vostal") +
                     "\n\nСтрока 4: ключ GameMonth: значение «13» вне допустимого диапазона 1..12.");
        QCOMPARE(f.game.fakes.messages.shown[0].icon, MessageIcon::Critical);
        QVERIFY(f.game.play == before);
        QCOMPARE(f.row(1), QString("$4321"));
        QCOMPARE(f.row(3), QString("15.03.2005"));
        // The refused file must not become the current one, or the next F5 would write over it.
        QCOMPARE(f.window.saveCommands().currentFile(), f.inHome("first.vostal"));
    }

    // As root too: no permission bit stops root, but a regular file is no folder.
    void aSaveUnderARegularFileIsToldWithPathAndReason()
    {
        MenuFixture f;
        // A regular file stands where the path needs a folder, so `plain/game.vostal` cannot be
        // created.
        writeFile(f.inHome("plain"), "not a folder");
        const QString path = f.inHome("plain/game.vostal");
        f.files.saveAnswers = {path};
        f.press(Qt::Key_F5);
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        const QString text = f.game.fakes.messages.shown[0].text;
        // Only the text around the reason is compared; the reason itself is left open.
        QVERIFY2(text.startsWith("Не удаётся сохранить игру в файл:\n" + path + "\n\nПричина: "), qPrintable(text));
        QVERIFY2(text.endsWith(".\n\nИгра продолжается; файл, если он уже был, остался прежним."), qPrintable(text));
        // A path that could not be written is not remembered as the current file.
        QVERIFY(f.window.saveCommands().currentFile().isEmpty());
        QCOMPARE(fileBytes(f.inHome("plain")), QByteArray("not a folder"));
        QVERIFY(f.window.isVisible());
    }

    // A write cut short (here by the file size limit, which binds root as well)
    // leaves the earlier save byte for byte.
    void aSaveCutShortLeavesTheEarlierFileWhole()
    {
        MenuFixture f;
        writeFile(f.inHome("saved.vostal"), kSavedText);
        QVERIFY(f.window.saveCommands().load(f.inHome("saved.vostal")));
        // The load's autosave is written on its own thread: done before the limit
        // binds the whole process, so only F5's write meets it.
        f.window.autosave().finishWrites();
        // Makes the new content differ from the file on disk, so an overwritten save could not
        // pass for the old one.
        f.game.play.Money = 5;
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the game can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered, since an ordinary user could not raise the hard one
        // again. The cut falls inside the save: heading, money, year and month take 29 + 8 + 11 +
        // 12 = 60 bytes, so the day's line crosses 64.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        f.press(Qt::Key_F5);
        // Limit and handler are put back before anything is compared: a failing `QCOMPARE` returns
        // at once and would leave both in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(fileBytes(f.inHome("saved.vostal")), QByteArray(kSavedText));
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        QVERIFY(f.game.fakes.messages.shown[0].text.startsWith("Не удаётся сохранить игру в файл:\n" +
                                                               f.inHome("saved.vostal") + "\n\nПричина: "));
        // No partial file may stay behind under a name that starts like the save's, hidden ones
        // included.
        QCOMPARE(QDir(f.files.home.path()).entryList({"saved.vostal*"}, QDir::Files | QDir::Hidden),
                 QStringList{"saved.vostal"});
    }

    void closingSavesToTheAutosave()
    {
        MenuFixture f;
        f.game.play.Money = 31337;
        f.window.close();
        // The expected name is exact to the second, so the time it is made from has to be fixed
        // for the test.
        const QByteArray autosave = fileBytes(f.inHome("saves/autosave 2026-12-16 21.05.00.vostal"));
        QVERIFY2(autosave.startsWith("Vostal saved game, version 1\nMoney=31337\n"), autosave.constData());
        QVERIFY(f.game.fakes.messages.shown.empty());
    }

    // The autosaves of earlier versions are the player's evenings too: a session
    // writes beside them and never touches them.
    void earlierVersionsAutosavesStay()
    {
        MenuFixture f;
        // Made by hand because a fresh fixture has no `saves` folder yet.
        QDir().mkpath(f.inHome("saves"));
        writeFile(f.inHome("saves/autosave.vostal"), "Vostal saved game, version 1\nMoney=4242\n");
        writeFile(f.inHome("saves/autosave-previous.vostal"), "an older one");
        f.game.play.Money = 1001;
        f.window.close();
        QCOMPARE(fileBytes(f.inHome("saves/autosave.vostal")),
                 QByteArray("Vostal saved game, version 1\nMoney=4242\n"));
        QCOMPARE(fileBytes(f.inHome("saves/autosave-previous.vostal")), QByteArray("an older one"));
        QVERIFY(fileBytes(f.inHome("saves/autosave 2026-12-16 21.05.00.vostal"))
                    .startsWith("Vostal saved game, version 1\nMoney=1001\n"));
    }

    // "Выход" when the play cannot be written asks; leaving without it is the player's choice.
    void exitAsksWhenThePlayCannotBeWritten()
    {
        MenuFixture f;
        f.game.play.Money = 5;
        // A file takes the folder's name, so the autosave has nowhere to go. It must also survive
        // the attempt unchanged, which the last check confirms.
        writeFile(f.inHome("saves"), "a file where the folder should be");
        f.game.fakes.messages.answers = {kMessageQuitUnsaved};
        f.window.mnExit->trigger();
        QVERIFY(!f.window.isVisible());
        // Leaving without a save is reported to the caller as status 1.
        QCOMPARE(f.window.exitStatus(), std::optional<int>(1));
        QCOMPARE(f.game.fakes.messages.shown.size(), std::size_t(1));
        // The path named is the one in the way, `saves` itself, not the autosave that was to go
        // inside it.
        QCOMPARE(f.game.fakes.messages.shown[0].text,
                 "Не удаётся сохранить игру в файл:\n" + f.inHome("saves") +
                     "\n\nПричина: на месте папки в пути стоит файл.\n\nСохранить игру в другое место перед "
                     "выходом?");
        QCOMPARE(f.game.fakes.messages.shown[0].buttons, MessageButtons::SaveAsQuitCancel);
        QCOMPARE(fileBytes(f.inHome("saves")), QByteArray("a file where the folder should be"));
    }

    void theExtensionIsAddedWhenLeftOut_data()
    {
        // The paths are only text to the function under test; no such files or folders are needed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("none") << "/s/game"
                              << "/s/game.vostal";
        QTest::newRow("given") << "/s/game.vostal"
                               << "/s/game.vostal";
        // Capitals count as the extension too, and the name stays as typed.
        QTest::newRow("in capitals") << "/s/GAME.VOSTAL"
                                     << "/s/GAME.VOSTAL";
        // A different extension is kept as part of the name and the game's own is added after it.
        QTest::newRow("another") << "/s/game.txt"
                                 << "/s/game.txt.vostal";
        // Only a dot in the last part of the path may count, so the one in `/s.d` must not be
        // taken for an extension.
        QTest::newRow("a dot in the folder") << "/s.d/game"
                                             << "/s.d/game.vostal";
    }

    void theExtensionIsAddedWhenLeftOut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(withSavedGameExtension(typed), saved);
    }

    // The dialogs' own column heads and places read in Russian, like the labels the
    // game sets, wherever Qt's translations are installed (the game's packages bring them).
    void qtsOwnDialogTextsAreRussian()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        // Has to come before the lookups: without a loaded translation `translate` returns the
        // English source text.
        QVERIFY(useRussianQtTexts());
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Имя"));
        QCOMPARE(QCoreApplication::translate("QFileSystemModel", "Size"), QStringLiteral("Размер"));
    }
};

// The class is declared in this source file, so the code moc generates for `Q_OBJECT` has to be
// included after it.
QTEST_MAIN(TestGameMenu)
#include "test_game_menu.moc"
