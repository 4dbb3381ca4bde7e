// The autosave through the main window, with the fake clock and the test's own
// saves folder: a purchase is on disk at once, before any ending; the clock alone
// writes nothing; play is written at the interval; sessions keep files of their
// own; a failed write keeps the older files and is shown once; a signal ends the
// game through its close box; "Заменить?" and F6's question; names that are no UTF-8.

#include "core/autosave_rules.h"
#include "core/saved_game.h"
#include "support/clicks.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/main/saved_games.h"
#include "ui/services/controls.h"
#include "ui/services/quit_signals.h"
#include "ui/services/save_files.h"
#include "ui/shop/frmUpgrade.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace vostal;
using namespace vostal::ui;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The main window on the fakes, its timer stopped: time moves only when a test
// moves both clocks, the game's and the autosave's, and runs the timer's handler.
struct Play {
    test::StartedGame game;
    test::FakeServices& fakes = game.fakes;
    int64_t gameClockNs = 0;
    frmComp window{game.catalogue, game.play, fakes.services};

    Play()
    {
        window.Timer1->stop();
        window.setMonotonicClock([this] { return gameClockNs; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QString saves() const { return fakes.files.savesFolder(); }
    QString inSaves(const QString& name) const { return QDir(saves()).filePath(name); }
    QStringList autosaves() const { return QDir(saves()).entryList({"autosave *.vostal"}, QDir::Files, QDir::Name); }
    QStringList everything() const
    {
        return QDir(saves()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Real time passes with the game running.
    void runFor(int64_t ms)
    {
        fakes.clock.advance(ms);
        gameClockNs += ms * 1'000'000;
        window.Timer1_Timer();
        window.savedGames().finishWrites();
    }

    void chooseSpeed(int index)
    {
        window.mnt[std::size_t(index)]->trigger();
        window.savedGames().finishWrites();
    }

    // The shop offers monitor 3 alone, at $125.
    void offerOnlyMonitor3()
    {
        GameCatalogue& c = game.catalogue;
        for (long i = c.Monitors.lower; i <= c.Monitors.upper; ++i) {
            c.Monitors[i].Chance = i == 3 ? 1.0 : 0.0;
            c.Monitors[i].MinYear = 0;
        }
        c.Monitors[3].Price = 125;
    }

    // Opens the shop with a click on the main window; whileOpen is what the
    // player does in it before it closes.
    void inTheShop(const std::function<void(frmUpgrade&)>& whileOpen)
    {
        QTimer::singleShot(0, [whileOpen] {
            auto* shop = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
            QVERIFY(shop);
            whileOpen(*shop);
            shop->close();
        });
        test::click(window.Command2);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The offered monitor chosen and bought through the shop's window.
    static void buyTheOfferedMonitor(frmUpgrade& shop)
    {
        QListWidget* offers = shop.List2[0];
        test::clickRow(offers, 0);
        QPushButton* buy = shop.Command3[0];
        QCOMPARE(buy->text(), QString("Купить за $125"));
        test::click(buy);
    }
};

const QString kFirstName = "autosave 2026-12-16 21.05.00.vostal";

} // namespace

class TestAutosave : public QObject {
    Q_OBJECT

private slots:
    // No ending at all follows (as after SIGKILL or a power cut): what the disk
    // holds right after the purchase is all there is.
    void aPurchaseIsOnDiskAtOnce()
    {
        Play p;
        p.offerOnlyMonitor3();
        QByteArray onDisk;
        p.inTheShop([&p, &onDisk](frmUpgrade& shop) {
            Play::buyTheOfferedMonitor(shop);
            p.window.savedGames().finishWrites();
            onDisk = fileBytes(p.inSaves(kFirstName));
        });
        QVERIFY2(onDisk.contains("\nMoney=875\n"), onDisk.constData());
        QVERIFY(onDisk.contains("\nMonitor.3=monitor 3\n"));
        QCOMPARE(p.window.savedGames().autosaveFile(), p.inSaves(kFirstName));
        QVERIFY(p.fakes.messages.shown.empty());
    }

    // The clock runs on while the shop is open: a purchase there shows in the
    // money row at once, and the purchase and the minutes that passed both
    // stand once the shop closes, to the autosave written at the end.
    void theShopsTradesAndTheRunningClockBothStand()
    {
        Play p;
        p.offerOnlyMonitor3();
        QString moneyRowWhileOpen;
        p.inTheShop([&p, &moneyRowWhileOpen](frmUpgrade& shop) {
            for (int i = 0; i < 90; ++i)
                p.window.clockTick();
            Play::buyTheOfferedMonitor(shop);
            moneyRowWhileOpen = p.window.List5->item(1)->text();
            for (int i = 0; i < 30; ++i)
                p.window.clockTick();
        });
        QCOMPARE(moneyRowWhileOpen, QString("$875"));
        QCOMPARE(p.game.play.Money, 875);
        QVERIFY(p.game.play.MonitorOwned[3]);
        QCOMPARE(int(p.game.play.Time.GameHour), 10);
        QCOMPARE(int(p.game.play.Time.GameMinute), 1);
        QCOMPARE(p.window.List5->item(1)->text(), QString("$875"));
        p.window.close();
        const QByteArray atExit = fileBytes(p.inSaves(kFirstName));
        QVERIFY2(atExit.contains("\nMoney=875\nGameYear=2\nGameMonth=1\nGameDay=2\nGameHour=10\nGameMinute=1\n"),
                 atExit.constData());
        QVERIFY(atExit.contains("\nMonitor.3=monitor 3\n"));
    }

    // Starting the game and closing it, however often, never pushes an evening out.
    void theClockAloneWritesNothing()
    {
        Play p;
        for (int i = 0; i < 20; ++i)
            p.runFor(60'000);
        QCOMPARE(p.fakes.disk.writes.load(), 0);
        p.window.close();
        QCOMPARE(p.fakes.disk.writes.load(), 0);
        QCOMPARE(p.everything(), QStringList{});
    }

    void playIsWrittenAtTheIntervalAndIdleWritesNothing()
    {
        Play p;
        p.chooseSpeed(0);
        QCOMPARE(p.autosaves(), QStringList{kFirstName});
        const QByteArray first = fileBytes(p.inSaves(kFirstName));
        QVERIFY(first.contains("\nTimeSpeed=0\n"));
        QCOMPARE(p.fakes.disk.writes.load(), 1);

        p.runFor(29'000);
        QCOMPARE(p.fakes.disk.writes.load(), 1);
        p.runFor(1'000);
        QCOMPARE(p.fakes.disk.writes.load(), 2);
        const QByteArray second = fileBytes(p.inSaves(kFirstName));
        QVERIFY(second != first);
        QCOMPARE(p.autosaves(), QStringList{kFirstName});

        // The game's clock stands still (the timer's handler runs, no minute is due):
        // nothing changed, nothing is written, however long.
        for (int i = 0; i < 5; ++i) {
            p.fakes.clock.advance(60'000);
            p.window.savedGames().afterTick();
        }
        p.window.savedGames().finishWrites();
        QCOMPARE(p.fakes.disk.writes.load(), 2);
    }

    void closingWritesThePlayAsItWas()
    {
        Play p;
        p.chooseSpeed(1);
        p.game.play.Money = 31337;
        p.window.close();
        QVERIFY(fileBytes(p.inSaves(kFirstName)).startsWith("Vostal saved game, version 1\nMoney=31337\n"));
        QCOMPARE(p.everything(), QStringList{kFirstName});
    }

    // Two copies of the game in one folder at the same second: two files, both kept.
    void twoSessionsInOneFolderKeepBoth()
    {
        Play first;
        test::StartedGame other;
        frmComp second(other.catalogue, other.play, first.fakes.services);
        second.Timer1->stop();
        first.game.play.Money = 111;
        other.play.Money = 222;
        first.chooseSpeed(0);
        second.mnt[1]->trigger();
        second.savedGames().finishWrites();
        const QString secondName = "autosave 2026-12-16 21.05.00 (2).vostal";
        QCOMPARE(first.autosaves(), (QStringList{secondName, kFirstName}));
        second.close();
        first.window.close();
        QVERIFY(fileBytes(first.inSaves(kFirstName)).contains("\nMoney=111\n"));
        QVERIFY(fileBytes(first.inSaves(secondName)).contains("\nMoney=222\n"));
    }

    // A load and a new game each begin a session of their own; ten are kept.
    void eachLoadIsASessionAndTheOldestGoesOnlyAfterANewerIsWhole()
    {
        Play p;
        writeFile(p.inSaves("evening.vostal"), writeSavedGame(newGame(), p.game.catalogue).c_str());
        for (int i = 0; i < 10; ++i) {
            QVERIFY(p.window.loadGame(p.inSaves("evening.vostal")));
            p.window.savedGames().finishWrites();
            p.runFor(1'000);
        }
        QCOMPARE(p.autosaves().size(), 10);
        QCOMPARE(p.autosaves().first(), kFirstName);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.fakes.messages.answers = {kMessageYes};
        p.window.mnNew->trigger();
        p.window.savedGames().finishWrites();
        QCOMPARE(p.autosaves().size(), 10);
        QCOMPARE(p.autosaves().first(), kFirstName);
        p.fakes.disk.failWritesWith = 0;
        p.runFor(30'000);
        QCOMPARE(p.autosaves().size(), 10);
        QCOMPARE(p.autosaves().first(), "autosave 2026-12-16 21.05.01.vostal");
        QCOMPARE(p.autosaves().last(), "autosave 2026-12-16 21.05.10.vostal");
        QVERIFY(p.everything().contains("evening.vostal"));
    }

    void aFailedWriteKeepsTheOlderFilesAndIsShownOnce()
    {
        Play p;
        const QByteArray older = "Vostal saved game, version 1\nMoney=4242\n";
        writeFile(p.inSaves("autosave 2026-12-15 20.00.00.vostal"), older);
        writeFile(p.inSaves("autosave.vostal"), older);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.chooseSpeed(3);
        p.runFor(30'000);
        p.runFor(30'000);
        QCOMPARE(p.fakes.disk.writes.load(), 3);
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text,
                 "Не удаётся сохранить игру автоматически в файл:\n" + p.inSaves(kFirstName) +
                     "\n\nПричина: на диске не осталось места.\n\nИгра продолжается; прежние автосохранения "
                     "остались на месте. Игра попробует сохраниться снова через 30 с.");
        QCOMPARE(p.fakes.messages.shown[0].icon, MessageIcon::Critical);
        QCOMPARE(p.everything(), (QStringList{"autosave 2026-12-15 20.00.00.vostal", "autosave.vostal"}));
        QCOMPARE(fileBytes(p.inSaves("autosave 2026-12-15 20.00.00.vostal")), older);

        // The disk has room again: the next interval writes, and a new failure is told anew.
        p.fakes.disk.failWritesWith = 0;
        p.runFor(30'000);
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nTimeSpeed=3\n"));
        QCOMPARE(fileBytes(p.inSaves("autosave 2026-12-15 20.00.00.vostal")), older);
        p.fakes.disk.failWritesWith = EROFS;
        p.runFor(30'000);
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(2));
        QVERIFY(p.fakes.messages.shown[1].text.contains("Причина: диск доступен только для чтения."));
    }

    // A load replaces the game: what the clock did since the last write goes to
    // the outgoing session's file first.
    void aLoadWritesTheOutgoingSessionFirst()
    {
        Play p;
        writeFile(p.inSaves("вечер.vostal"), writeSavedGame(newGame(), p.game.catalogue).c_str());
        p.chooseSpeed(0);
        p.runFor(10'000);
        const QByteArray beforeLoad = fileBytes(p.inSaves(kFirstName));
        const PlayState outgoing = p.game.play;
        QVERIFY(p.window.loadGame(p.inSaves("вечер.vostal")));
        p.window.savedGames().finishWrites();
        QCOMPARE(fileBytes(p.inSaves(kFirstName)),
                 QByteArray::fromStdString(writeSavedGame(outgoing, p.game.catalogue)));
        QVERIFY(fileBytes(p.inSaves(kFirstName)) != beforeLoad);
        QCOMPARE(p.autosaves(), (QStringList{kFirstName, "autosave 2026-12-16 21.05.10.vostal"}));
    }

    // At the end no box can be shown: the program says so on standard error and in its status.
    void aFailureAtTheEndIsToldByTheStatus()
    {
        Play p;
        p.chooseSpeed(0);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.game.play.Money = 5;
        QVERIFY(!p.window.savedGames().atExit());
        p.fakes.disk.failWritesWith = 0;
        QVERIFY(p.window.savedGames().atExit());
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nMoney=5\n"));
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(0));
    }

    void aSignalEndsTheGameThroughItsCloseBox_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void aSignalEndsTheGameThroughItsCloseBox()
    {
        QFETCH(int, signalNumber);
        Play p;
        p.chooseSpeed(0);
        p.game.play.Money = 4321;
        {
            QuitOnSignals quit([&p] { p.window.endProgram(); });
            QCOMPARE(::raise(signalNumber), 0);
            for (int i = 0; i < 100 && p.window.isVisible(); ++i)
                QCoreApplication::processEvents();
        }
        QVERIFY(!p.window.isVisible());
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nMoney=4321\n"));
    }

    void aWriteOverTheSizeLimitFailsWithItsReason()
    {
        QTemporaryDir folder;
        ignoreFileSizeSignal();
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int error =
            DiskSaveFiles().write(QFile::encodeName(folder.filePath("big.vostal")), QByteArray(1000, 'x'), true);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
        QCOMPARE(error, EFBIG);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void saveAsAsksBeforeReplacingAfterTheExtensionIsAdded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("typed without the extension, No") << "вечер" << kMessageNo << true << false;
        QTest::newRow("typed without the extension, Yes") << "вечер" << kMessageYes << true << true;
        QTest::newRow("typed with it, No") << "вечер.vostal" << kMessageNo << true << false;
        QTest::newRow("a new name is not asked about") << "утро" << kMessageNo << false << true;
    }

    void saveAsAsksBeforeReplacingAfterTheExtensionIsAdded()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, replaced);
        Play p;
        writeFile(p.inSaves("вечер.vostal"), "the evening before");
        p.game.play.Money = 777;
        p.fakes.files.saveAnswers = {p.inSaves(typed)};
        p.fakes.messages.answers = {answer};
        p.window.mnSaveAs->trigger();
        const QString file = withSavedGameExtension(p.inSaves(typed));
        if (asked) {
            QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
            QCOMPARE(p.fakes.messages.shown[0].text, "Такой файл уже есть:\n" + file + "\n\nЗаменить?");
            QCOMPARE(p.fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        } else {
            QCOMPARE(p.fakes.messages.shown.size(), std::size_t(0));
        }
        QCOMPARE(fileBytes(file).contains("\nMoney=777\n"), replaced);
        QCOMPARE(p.window.currentFile(), replaced ? file : QString());
        if (!replaced)
            QCOMPARE(fileBytes(file), QByteArray("the evening before"));
    }

    void f6AsksBeforeReplacingUnsavedPlay()
    {
        Play p;
        writeFile(p.inSaves("вечер.vostal"), writeSavedGame(newGame(), p.game.catalogue).c_str());
        // Only the clock ran: nothing to lose, no question.
        p.runFor(10'000);
        p.fakes.files.openAnswers = {QString()};
        p.window.mnLoad->trigger();
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(0));
        QCOMPARE(p.fakes.files.askedIn.size(), 1);

        p.game.play.Money = 5;
        p.fakes.messages.answers = {kMessageNo};
        p.window.mnLoad->trigger();
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text, QString("Загрузить другую игру? Несохранённая игра будет потеряна."));
        QCOMPARE(p.fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(p.fakes.files.askedIn.size(), 1);
        QCOMPARE(p.game.play.Money, 5);

        p.fakes.messages.answers = {kMessageYes};
        p.fakes.files.openAnswers = {p.inSaves("вечер.vostal")};
        p.window.mnLoad->trigger();
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(2));
        QCOMPARE(p.fakes.files.askedIn.size(), 2);
        QCOMPARE(p.game.play.Money, 1000);

        // Saved with F5, the play is not lost by a load: no question.
        p.game.play.Money = 6;
        p.window.mnSave->trigger();
        p.fakes.files.openAnswers = {QString()};
        p.window.mnLoad->trigger();
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(2));
        QCOMPARE(p.fakes.files.askedIn.size(), 3);
    }

    // A save copied from an old disk, its name in Windows-1251: opened and saved
    // back under the same bytes.
    void aNameThatIsNoUtf8OpensAndSavesBack()
    {
        Play p;
        QDir().mkpath(p.saves());
        const QByteArray name = QFile::encodeName(p.saves()) + "/\xcf\xf0\xe8\xe2\xe5\xf2.vostal";
        QCOMPARE(p.fakes.disk.write(name, writeSavedGame(newGame(), p.game.catalogue).c_str(), true), 0);
        QVERIFY(p.window.savedGames().loadNative(name));
        p.game.play.Money = 4321;
        p.window.mnSave->trigger();
        QVERIFY(p.fakes.messages.shown.empty());
        const SavedGameFile file = p.fakes.disk.read(name, 65536);
        QVERIFY(QByteArray::fromStdString(file.bytes).contains("\nMoney=4321\n"));
    }

    // No permission or a file in the way is not "not found".
    void aLoadSaysWhatIsInTheWay()
    {
        Play p;
        writeFile(p.inSaves("plain"), "a file, not a folder");
        QVERIFY(!p.window.loadGame(p.inSaves("plain/game.vostal")));
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text,
                 "Не удаётся загрузить сохранённую игру:\n" + p.inSaves("plain/game.vostal") +
                     "\n\nФайл не удаётся прочитать: на месте папки в пути стоит файл.");
    }
};

QTEST_MAIN(TestAutosave)
#include "test_autosave.moc"
