// The saves on the disk, under the autosave and the player's own saves: the
// writer's flushes and their order, a file system refusing RENAME_NOREPLACE and
// hard links, a name another program takes first, the size limit and names as
// long as the file system allows; temporary files a kill left behind; files
// protected from writing, a save linked into another folder, names that are no
// UTF-8, a file in a load's path, and "Заменить?" once the extension is added.

#include "core/game_clock.h"
#include "core/saved_game.h"
#include "support/autosave_play.h"
#include "support/files.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/quit_signals.h"
#include "ui/saves/save_commands.h"
#include "ui/saves/save_files.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <cerrno>
#include <csignal>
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
using test::kFirstName;
using test::Play;
using test::writeFile;

void setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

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

} // namespace

class TestAutosaveDisk : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestAutosaveDisk)
#include "test_autosave_disk.moc"
