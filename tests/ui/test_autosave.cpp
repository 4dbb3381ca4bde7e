// The autosave through the main window, with the fake clock and the test's own
// saves folder: a purchase is on disk at once, before any ending; the clock alone
// writes nothing; play is written at the interval; sessions keep files of their
// own; a failed write keeps the older files and is shown once; a signal ends the
// game through its close box; "Заменить?" and F6's question; names that are no UTF-8.

#include "core/autosave_rules.h"
#include "core/game_clock.h"
#include "core/saved_game.h"
#include "support/clicks.h"
#include "support/files.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/saves/autosave_session.h"
#include "ui/saves/save_commands.h"
#include "ui/widgets/controls.h"
#include "ui/platform/quit_signals.h"
#include "ui/saves/save_files.h"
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
#include <cstdio>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vostal;
using namespace vostal::ui;

namespace {

using test::fileBytes;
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

void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The main window on the fakes, its timer stopped: time moves only when a test
// moves the fake clock, which the game clock and the autosave both read, and runs
// the timer's handler.
struct Play {
    test::StartedGame game;
    test::FakeServices& fakes = game.fakes;
    frmComp window{game.catalogue, game.play, fakes.services};

    Play()
    {
        window.Timer1->stop();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QString saves() const { return fakes.disk.savesFolder(); }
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
        window.Timer1_Timer();
        window.autosave().finishWrites();
    }

    void chooseSpeed(int index)
    {
        window.mnt[std::size_t(index)]->trigger();
        window.autosave().finishWrites();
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

// The system calls of a write, seen one by one: which file each flush is of,
// and any step made to fail as a failing disk would.
class WatchedCalls final : public DiskCalls {
public:
    QStringList steps;
    QString failing;                              // the step that fails with EIO
    std::function<void(const char*)> beforeClaim; // runs before the exclusive create
    bool refuseNoReplaceAndLinks = false;

    int createTemporary(char* pathTemplate) override
    {
        const int fd = DiskCalls::createTemporary(pathTemplate);
        names_[fd] = "temporary";
        return step("create temporary") ? fd : -1;
    }
    int createNew(const char* path, mode_t mode) override
    {
        if (beforeClaim)
            beforeClaim(path);
        if (!step("create new"))
            return -1;
        const int fd = DiskCalls::createNew(path, mode);
        names_[fd] = "claim";
        return fd;
    }
    int openFolder(const char* path) override
    {
        const int fd = DiskCalls::openFolder(path);
        names_[fd] = "folder";
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        return step("write " + names_[fd]) ? DiskCalls::write(fd, data, size) : -1;
    }
    int sync(int fd) override { return step("flush " + names_[fd]) ? DiskCalls::sync(fd) : -1; }
    int close(int fd) override
    {
        names_.erase(fd);
        return DiskCalls::close(fd);
    }
    int renameNoReplace(const char* from, const char* to) override
    {
        if (!step("rename without replacing"))
            return -1;
        if (refuseNoReplaceAndLinks) {
            errno = EINVAL;
            return -1;
        }
        return DiskCalls::renameNoReplace(from, to);
    }
    int rename(const char* from, const char* to) override
    {
        return step("rename") ? DiskCalls::rename(from, to) : -1;
    }
    int link(const char* from, const char* to) override
    {
        if (!step("link"))
            return -1;
        if (refuseNoReplaceAndLinks) {
            errno = EPERM;
            return -1;
        }
        return DiskCalls::link(from, to);
    }

private:
    bool step(const QString& name)
    {
        steps << name;
        if (name != failing)
            return true;
        errno = EIO;
        return false;
    }
    std::map<int, QString> names_;
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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
        QCOMPARE(p.window.saveCommands().currentFile(), replaced ? file : QString());
        if (!replaced)
            QCOMPARE(fileBytes(file), QByteArray("the evening before"));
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

    // A save copied from an old disk, its name in Windows-1251: opened and saved
    // back under the same bytes.
    void aNameThatIsNoUtf8OpensAndSavesBack()
    {
        Play p;
        QDir().mkpath(p.saves());
        const QByteArray name = QFile::encodeName(p.saves()) + "/\xcf\xf0\xe8\xe2\xe5\xf2.vostal";
        QCOMPARE(p.fakes.disk.write(name, writeSavedGame(openingPlay(), p.game.catalogue).c_str(), true), 0);
        QVERIFY(p.window.saveCommands().loadNative(name));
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
        QVERIFY(!p.window.saveCommands().load(p.inSaves("plain/game.vostal")));
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text,
                 "Не удаётся загрузить сохранённую игру:\n" + p.inSaves("plain/game.vostal") +
                     "\n\nФайл не удаётся прочитать: на месте папки в пути стоит файл.");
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

    void f5OverAWriteProtectedFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Нет: the file stays as it was") << kMessageNo << false;
        QTest::newRow("Да: replaced, still protected") << kMessageYes << true;
    }

    void f5OverAWriteProtectedFileAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        Play p;
        const QString file = p.inSaves("вечер.vostal");
        writeFile(file, writeSavedGame(openingPlay(), p.game.catalogue).c_str());
        QVERIFY(p.window.saveCommands().load(file));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        const QByteArray before = fileBytes(file);
        p.game.play.Money = 909;
        p.fakes.messages.answers = {answer};
        QTest::keyClick(p.window.windowHandle(), Qt::Key_F5);
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text, file + "\n\nФайл защищён от записи. Заменить?");
        QCOMPARE(p.fakes.messages.shown[0].buttons, MessageButtons::YesNo);
        QCOMPARE(fileBytes(file).contains("\nMoney=909\n"), replaced);
        if (!replaced)
            QCOMPARE(fileBytes(file), before);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0444));
    }

    void saveAsOverAWriteProtectedFileAsksThat()
    {
        Play p;
        const QString file = p.inSaves("вечер.vostal");
        writeFile(file, "the player's own");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        p.fakes.files.saveAnswers = {file};
        p.fakes.messages.answers = {kMessageNo};
        p.window.mnSaveAs->trigger();
        QCOMPARE(p.fakes.messages.shown.size(), std::size_t(1));
        QCOMPARE(p.fakes.messages.shown[0].text, file + "\n\nФайл защищён от записи. Заменить?");
        QCOMPARE(fileBytes(file), QByteArray("the player's own"));
    }

    // A save linked into a synced folder: F5 writes there and the link stays.
    void f5ThroughALinkWritesItsTarget()
    {
        Play p;
        QTemporaryDir synced;
        const QString target = synced.filePath("вечер.vostal");
        writeFile(target, writeSavedGame(openingPlay(), p.game.catalogue).c_str());
        QDir().mkpath(p.saves());
        const QString link = p.inSaves("вечер.vostal");
        // A relative link, as ln -s makes them: followed from the link's own folder.
        QCOMPARE(::symlink(QFile::encodeName(QDir(p.saves()).relativeFilePath(target)).constData(),
                           QFile::encodeName(link).constData()),
                 0);
        QVERIFY(p.window.saveCommands().load(link));
        p.game.play.Money = 77;
        QTest::keyClick(p.window.windowHandle(), Qt::Key_F5);
        QVERIFY(p.fakes.messages.shown.empty());
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(fileBytes(target).contains("\nMoney=77\n"));
        QCOMPARE(filesIn(synced.path()), QStringList{"вечер.vostal"});
    }

    // A kill during a write left its temporary file: the next start removes the
    // game's own older than a minute, and nothing else.
    void staleTemporariesGoAtTheNextStart()
    {
        test::StartedGame game;
        const QString saves = game.fakes.disk.savesFolder();
        const QDateTime now = QDateTime::fromString("2026-12-16T21:05:00Z", Qt::ISODate);
        QDir().mkpath(saves);
        const QStringList names{".vostal.Ab12Cd", ".vostal.Fresh1", ".vostal.Held12", ".vostal.Ab12Cd.x",
                                "autosave 2026-12-01 20.00.00.vostal", ".вечер.vostal"};
        for (const QString& name : names) {
            writeFile(QDir(saves).filePath(name), "left");
            setModified(QDir(saves).filePath(name), now.addSecs(name == ".vostal.Fresh1" ? -30 : -3600));
        }
        QFile held(QDir(saves).filePath(".vostal.Held12"));
        QVERIFY(held.open(QIODevice::ReadOnly));
        QCOMPARE(::flock(held.handle(), LOCK_SH), 0);
        frmComp window(game.catalogue, game.play, game.fakes.services);
        QCOMPARE(filesIn(saves), (QStringList{".vostal.Ab12Cd.x", ".vostal.Fresh1", ".vostal.Held12",
                                              ".вечер.vostal", "autosave 2026-12-01 20.00.00.vostal"}));
    }

    // Where the file system has neither renameat2's RENAME_NOREPLACE nor hard
    // links: the first autosave still lands, beside another copy's file of the
    // same name, never over it.
    void withoutNoReplaceOrLinksTheFirstAutosaveStillLands()
    {
        Play p;
        p.fakes.disk.calls.refuseNoReplaceAndLinks = true;
        writeFile(p.inSaves(kFirstName), "another copy's evening");
        p.game.play.Money = 31;
        p.chooseSpeed(0);
        const QString ours = "autosave 2026-12-16 21.05.00 (2).vostal";
        QCOMPARE(p.everything(), (QStringList{ours, kFirstName}));
        QCOMPARE(fileBytes(p.inSaves(kFirstName)), QByteArray("another copy's evening"));
        QVERIFY(fileBytes(p.inSaves(ours)).contains("\nMoney=31\n"));
        p.game.play.Money = 32;
        p.window.close();
        QVERIFY(fileBytes(p.inSaves(ours)).contains("\nMoney=32\n"));
        QCOMPARE(p.everything(), (QStringList{ours, kFirstName}));
    }

    // The order a save survives a power cut by: the data on the disk before it
    // takes the name, the name on the disk after.
    void aWriteFlushesTheDataThenRenamesThenFlushesTheFolder_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("refuseNoReplaceAndLinks");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("F5 over a save") << true << false
                                        << QStringList{"create temporary", "write temporary", "flush temporary",
                                                       "rename", "flush folder"};
        QTest::newRow("a session's first autosave")
            << false << false
            << QStringList{"create temporary", "write temporary", "flush temporary", "rename without replacing",
                           "flush folder"};
        QTest::newRow("no RENAME_NOREPLACE, no links: the name claimed, then the data put over the claim")
            << false << true
            << QStringList{"create temporary", "write temporary", "flush temporary", "rename without replacing",
                           "link", "create new", "rename", "flush folder"};
    }

    void aWriteFlushesTheDataThenRenamesThenFlushesTheFolder()
    {
        QFETCH(bool, replace);
        QFETCH(bool, refuseNoReplaceAndLinks);
        QFETCH(QStringList, steps);
        QTemporaryDir folder;
        WatchedCalls calls;
        calls.refuseNoReplaceAndLinks = refuseNoReplaceAndLinks;
        DiskSaveFiles disk(true, calls);
        const QByteArray path = QFile::encodeName(folder.filePath("вечер.vostal"));
        QCOMPARE(disk.write(path, "the game", replace), 0);
        QCOMPARE(calls.steps, steps);
        QCOMPARE(fileBytes(folder.filePath("вечер.vostal")), QByteArray("the game"));
        QCOMPARE(filesIn(folder.path()), QStringList{"вечер.vostal"});
    }

    // A flush that fails is a failed save: the file keeps what it had, and no
    // temporary file stays; the folder's flush failing is told, the save in place.
    void aFailedFlushIsAFailedSave_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("the data's flush") << "flush temporary" << QByteArray("the evening before");
        QTest::newRow("the rename") << "rename" << QByteArray("the evening before");
        QTest::newRow("the folder's flush") << "flush folder" << QByteArray("the game");
    }

    void aFailedFlushIsAFailedSave()
    {
        QFETCH(QString, failing);
        QFETCH(QByteArray, after);
        QTemporaryDir folder;
        writeFile(folder.filePath("вечер.vostal"), "the evening before");
        WatchedCalls calls;
        calls.failing = failing;
        DiskSaveFiles disk(true, calls);
        QCOMPARE(disk.write(QFile::encodeName(folder.filePath("вечер.vostal")), "the game", true), EIO);
        QCOMPARE(fileBytes(folder.filePath("вечер.vostal")), after);
        QCOMPARE(filesIn(folder.path()), QStringList{"вечер.vostal"});
    }

    // Another program takes the name between the refused link and the claim:
    // its file stays, and the write says the name is taken.
    void theClaimNeverReplacesAFileThatAppeared()
    {
        QTemporaryDir folder;
        WatchedCalls calls;
        calls.refuseNoReplaceAndLinks = true;
        calls.beforeClaim = [](const char* path) {
            QFile theirs(QFile::decodeName(path));
            if (theirs.open(QIODevice::WriteOnly))
                theirs.write("theirs");
        };
        DiskSaveFiles disk(false, calls);
        QCOMPARE(disk.write(QFile::encodeName(folder.filePath(kFirstName)), "ours", false), EEXIST);
        QCOMPARE(fileBytes(folder.filePath(kFirstName)), QByteArray("theirs"));
        QCOMPARE(filesIn(folder.path()), QStringList{kFirstName});
    }

    // The temporary name is short: a name as long as the file system allows saves.
    void namesUpToTheFileSystemsLimitSave_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("error");
        QTest::newRow("248 bytes") << 248 << 0;
        QTest::newRow("255 bytes, the limit") << 255 << 0;
        QTest::newRow("256 bytes") << 256 << int(ENAMETOOLONG);
    }

    void namesUpToTheFileSystemsLimitSave()
    {
        QFETCH(int, length);
        QFETCH(int, error);
        QTemporaryDir folder;
        const QByteArray name = QByteArray(length - 7, 'x') + ".vostal";
        DiskSaveFiles disk(false);
        QCOMPARE(disk.write(QFile::encodeName(folder.path()) + '/' + name, "the game", true), error);
        QCOMPARE(filesIn(folder.path()).size(), error == 0 ? 1 : 0);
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
