// The autosave through the main window, with the fake clock and the test's own
// saves folder: a purchase is on disk at once, before any ending; the clock alone
// writes nothing; play is written at the interval; sessions keep files of their
// own, ten are kept and the one being played is never pruned; a failed write keeps
// the older files and is shown once; a signal ends the game through its close box;
// F2's and F6's questions, and the close box's when the autosave fails. The disk
// under the writes is tested in test_autosave_disk.cpp.

#include "core/game_clock.h"
#include "core/saved_game.h"
#include "support/autosave_play.h"
#include "support/files.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/quit_signals.h"
#include "ui/saves/autosave_session.h"
#include "ui/saves/save_commands.h"
#include "ui/shop/frmUpgrade.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWindow>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::fileBytes;
using test::kFirstName;
using test::Play;
using test::writeFile;

// What a call wrote to standard error.
QByteArray standardErrorOf(const std::function<void()>& call)
{
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open())
        return "(no capture)";
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    call();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

// Ten evenings of earlier days, each a game of its own.
QStringList tenEarlierEvenings(const Play& p)
{
    QStringList names;
    for (int day = 1; day <= 10; ++day) {
        const QString name = QString("autosave 2026-12-%1 20.00.00.vostal").arg(day, 2, 10, QChar('0'));
        PlayState game = openingPlay();
        game.Money = 100 + day;
        writeFile(p.inSaves(name), writeSavedGame(game, p.game.catalogue).c_str());
        names << name;
    }
    return names;
}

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
            p.window.autosave().finishWrites();
            onDisk = fileBytes(p.inSaves(kFirstName));
        });
        QVERIFY2(onDisk.contains("\nMoney=875\n"), onDisk.constData());
        QVERIFY(onDisk.contains("\nMonitor.3=monitor 3\n"));
        QCOMPARE(p.window.autosave().autosaveFile(), p.inSaves(kFirstName));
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

        // Real time passes while the play stands still (the autosave asked after
        // each minute of it, no game minute run): nothing changed, nothing is
        // written, however long.
        for (int i = 0; i < 5; ++i) {
            p.fakes.clock.advance(60'000);
            p.window.autosave().afterTick();
        }
        p.window.autosave().finishWrites();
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
        second.autosave().finishWrites();
        const QString secondName = "autosave 2026-12-16 21.05.00 (2).vostal";
        QCOMPARE(first.autosaves(), (QStringList{secondName, kFirstName}));
        second.close();
        first.window.close();
        QVERIFY(fileBytes(first.inSaves(kFirstName)).contains("\nMoney=111\n"));
        QVERIFY(fileBytes(first.inSaves(secondName)).contains("\nMoney=222\n"));
    }

    // A load and a new game each begin a session of their own, written once
    // played; ten are kept.
    void eachPlayedLoadIsASessionAndTheOldestGoesOnlyAfterANewerIsWhole()
    {
        Play p;
        writeFile(p.inSaves("evening.vostal"), writeSavedGame(openingPlay(), p.game.catalogue).c_str());
        for (int i = 0; i < 10; ++i) {
            QVERIFY(p.window.saveCommands().load(p.inSaves("evening.vostal")));
            p.chooseSpeed(0);
            p.runFor(1'000);
        }
        QCOMPARE(p.autosaves().size(), 10);
        QCOMPARE(p.autosaves().first(), kFirstName);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.fakes.messages.answers = {kMessageYes};
        p.window.mnNew->trigger();
        p.chooseSpeed(0);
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
        writeFile(p.inSaves("вечер.vostal"), writeSavedGame(openingPlay(), p.game.catalogue).c_str());
        p.chooseSpeed(0);
        p.runFor(10'000);
        const QByteArray beforeLoad = fileBytes(p.inSaves(kFirstName));
        const PlayState outgoing = p.game.play;
        QVERIFY(p.window.saveCommands().load(p.inSaves("вечер.vostal")));
        p.window.autosave().finishWrites();
        QCOMPARE(fileBytes(p.inSaves(kFirstName)),
                 QByteArray::fromStdString(writeSavedGame(outgoing, p.game.catalogue)));
        QVERIFY(fileBytes(p.inSaves(kFirstName)) != beforeLoad);
        // The loaded game is on disk already: its session writes nothing yet.
        QCOMPARE(p.autosaves(), QStringList{kFirstName});
    }

    // At the end no box can be shown: the program says so on standard error and in its status.
    void aFailureAtTheEndIsToldByTheStatus()
    {
        Play p;
        p.chooseSpeed(0);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.game.play.Money = 5;
        QVERIFY(!p.window.autosave().atExit());
        p.fakes.disk.failWritesWith = 0;
        QVERIFY(p.window.autosave().atExit());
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
            QuitOnSignals quit([&p] { p.window.endWithoutQuestion(); });
            QCOMPARE(::raise(signalNumber), 0);
            for (int i = 0; i < 100 && p.window.isVisible(); ++i)
                QCoreApplication::processEvents();
        }
        QVERIFY(!p.window.isVisible());
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nMoney=4321\n"));
    }

    void f6AsksBeforeReplacingUnsavedPlay()
    {
        Play p;
        writeFile(p.inSaves("вечер.vostal"), writeSavedGame(openingPlay(), p.game.catalogue).c_str());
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
        QCOMPARE(p.fakes.messages.shown[0].text, QString("Загрузить другую игру? Текущая игра сохранится в автосохранении."));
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

    // A double-click on a save, or F2, then closing at once: ten times over,
    // nothing is written and every earlier evening stays.
    void openingAFileAndClosingAtOnceLeavesEveryEvening()
    {
        Play p;
        const QStringList evenings = tenEarlierEvenings(p);
        writeFile(p.inSaves("вечер.vostal"), writeSavedGame(openingPlay(), p.game.catalogue).c_str());
        for (int start = 0; start < 10; ++start) {
            test::StartedGame game;
            frmComp window(game.catalogue, game.play, p.fakes.services);
            window.Timer1->stop();
            QVERIFY(window.saveCommands().load(p.inSaves(start % 2 ? evenings[0] : "вечер.vostal")));
            p.fakes.messages.answers = {kMessageYes};
            if (start == 9)
                window.mnNew->trigger();
            p.fakes.clock.advance(60'000);
            window.close();
            QCOMPARE(window.exitStatus(), std::optional<int>(0));
        }
        QCOMPARE(p.fakes.disk.writes.load(), 0);
        QCOMPARE(p.autosaves(), evenings);
        QVERIFY(p.everything().contains("вечер.vostal"));
    }

    // The file being played is the player's evening: a newer session's pruning
    // passes over it, and takes it only once another game replaced it.
    void theAutosaveBeingPlayedIsNeverPruned()
    {
        Play p;
        const QStringList evenings = tenEarlierEvenings(p);
        QVERIFY(p.window.saveCommands().load(p.inSaves(evenings[0])));
        p.chooseSpeed(0);
        QStringList expected = evenings;
        expected << kFirstName;
        QCOMPARE(p.autosaves(), expected);
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nMoney=101\n"));

        p.runFor(1'000);
        p.fakes.messages.answers = {kMessageYes};
        p.window.mnNew->trigger();
        p.chooseSpeed(0);
        QCOMPARE(p.autosaves(), (evenings.mid(2) << kFirstName << "autosave 2026-12-16 21.05.01.vostal"));
    }

    // Another copy of the game starts eleven sessions in the same folder: the
    // first copy's file, still being written, stays; the others come to ten.
    void twoCopiesNeverDeleteTheOthersCurrentFile()
    {
        Play first;
        first.game.play.Money = 111;
        first.chooseSpeed(0);
        first.fakes.clock.advance(60'000);
        test::StartedGame other;
        frmComp second(other.catalogue, other.play, first.fakes.services);
        second.Timer1->stop();
        first.fakes.messages.defaultAnswer = kMessageYes;
        for (int session = 0; session < 11; ++session) {
            second.mnNew->trigger();
            second.mnt[0]->trigger();
            second.autosave().finishWrites();
            first.fakes.clock.advance(1'000);
        }
        const QStringList autosaves = first.autosaves();
        QCOMPARE(autosaves.size(), 11);
        QCOMPARE(autosaves.first(), kFirstName);
        QCOMPARE(autosaves[1], "autosave 2026-12-16 21.06.01.vostal");
        QCOMPARE(autosaves.last(), "autosave 2026-12-16 21.06.10.vostal");
        first.game.play.Money = 112;
        first.window.close();
        QVERIFY(fileBytes(first.inSaves(kFirstName)).contains("\nMoney=112\n"));
    }

    void closingWhenTheAutosaveFailsAsksFirst_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("saveAs");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("keptElsewhere");
        QTest::newRow("Отмена: the game goes on") << QList<int>{kMessageCancel} << QStringList{} << true << -1 << false;
        QTest::newRow("Выйти без сохранения") << QList<int>{kMessageQuitUnsaved} << QStringList{} << false << 1 << false;
        QTest::newRow("Сохранить как... to a place that takes it")
            << QList<int>{kMessageSaveAs} << QStringList{"elsewhere/вечер"} << false << 0 << true;
        QTest::newRow("Сохранить как... cancelled: asked again, then Отмена")
            << QList<int>{kMessageSaveAs, kMessageCancel} << QStringList{""} << true << -1 << false;
    }

    // The close box, with the saves folder refusing writes.
    void closingWhenTheAutosaveFailsAsksFirst()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, saveAs);
        QFETCH(bool, stillOpen);
        QFETCH(int, status);
        QFETCH(bool, keptElsewhere);
        Play p;
        QTemporaryDir elsewhere;
        p.chooseSpeed(0);
        p.fakes.disk.failOnlyUnder = QFile::encodeName(p.saves());
        p.fakes.disk.failWritesWith = EROFS;
        p.game.play.Money = 4321;
        p.fakes.messages.answers = {answers.begin(), answers.end()};
        for (const QString& path : saveAs)
            p.fakes.files.saveAnswers.push_back(path.isEmpty() ? path : elsewhere.filePath(path));
        QDir(elsewhere.path()).mkdir("elsewhere");
        const QByteArray told = standardErrorOf([&p] { p.window.windowHandle()->close(); });

        QCOMPARE(p.window.isVisible(), stillOpen);
        QCOMPARE(p.window.exitStatus(), status < 0 ? std::optional<int>() : std::optional<int>(status));
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(answers.size()));
        for (const test::ShownMessage& box : p.fakes.messages.shown) {
            QCOMPARE(box.text, "Не удаётся сохранить игру в файл:\n" + p.inSaves(kFirstName) +
                                   "\n\nПричина: диск доступен только для чтения.\n\nСохранить игру в другое место "
                                   "перед выходом?");
            QCOMPARE(box.buttons, MessageButtons::SaveAsQuitCancel);
            QCOMPARE(box.icon, MessageIcon::Critical);
        }
        QCOMPARE(fileBytes(elsewhere.filePath("elsewhere/вечер.vostal")).contains("\nMoney=4321\n"), keptElsewhere);
        QCOMPARE(QString::fromUtf8(told), status == 1 ? "vostal: не удаётся сохранить игру в файл " +
                                                            p.inSaves(kFirstName) +
                                                            ": диск доступен только для чтения\n"
                                                      : QString());
        if (stillOpen) {
            // The disk takes writes again: the next close keeps the play and asks nothing.
            p.fakes.disk.failWritesWith = 0;
            p.window.close();
            QCOMPARE(p.window.exitStatus(), std::optional<int>(0));
            QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nMoney=4321\n"));
            QCOMPARE(p.fakes.messages.shown.size(), std::size_t(answers.size()));
        }
    }

    // A signal (a logout, a shutdown) may find no one to answer: no question, the
    // status and a Russian line say the last write failed.
    void aSignalAsksNothingWhenTheWriteFails()
    {
        Play p;
        p.chooseSpeed(0);
        p.fakes.disk.failWritesWith = ENOSPC;
        p.game.play.Money = 5;
        const QByteArray told = standardErrorOf([&p] {
            QuitOnSignals quit([&p] { p.window.endWithoutQuestion(); });
            QCOMPARE(::raise(SIGTERM), 0);
            for (int i = 0; i < 100 && p.window.isVisible(); ++i)
                QCoreApplication::processEvents();
        });
        QVERIFY(!p.window.isVisible());
        QCOMPARE(p.window.exitStatus(), std::optional<int>(1));
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(0));
        QCOMPARE(QString::fromUtf8(told),
                 "vostal: не удаётся сохранить игру в файл " + p.inSaves(kFirstName) + ": на диске не осталось места\n");
        QVERIFY(fileBytes(p.inSaves(kFirstName)).contains("\nTimeSpeed=0\n"));
    }

    // F2's question says what becomes of the play it replaces, truly.
    void f2SaysWhereThePlayGoes_data()
    {
        QTest::addColumn<bool>("play");
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("question");
        QTest::newRow("no play: nothing to lose") << false << 0 << "Начать новую игру?";
        QTest::newRow("play, the autosave works")
            << true << 0 << "Начать новую игру? Текущая игра сохранится в автосохранении.";
        QTest::newRow("play, the autosave failing")
            << true << ENOSPC << "Начать новую игру? Автосохранение не удаётся: несохранённая игра будет потеряна.";
    }

    void f2SaysWhereThePlayGoes()
    {
        QFETCH(bool, play);
        QFETCH(int, failing);
        QFETCH(QString, question);
        Play p;
        p.fakes.disk.failWritesWith = failing;
        if (play)
            p.chooseSpeed(0);
        p.fakes.messages.shown.clear();
        p.fakes.messages.answers = {kMessageNo};
        QTest::keyClick(p.window.windowHandle(), Qt::Key_F2);
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text, question);
    }
};

QTEST_MAIN(TestAutosave)
#include "test_autosave.moc"
