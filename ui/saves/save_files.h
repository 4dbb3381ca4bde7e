#pragma once

#include "core/autosave_rules.h"
#include "core/saved_game.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <utility>
#include <variant>
#include <vector>

namespace vostal::ui {

// The system calls a write makes, one by one, so that a test can watch their
// order (the data flushed, then renamed, then the folder flushed) or refuse one as
// some file systems do. Each does what the system's call of that name does and
// returns what it returns: -1 with errno on failure.
class DiskCalls {
public:
    virtual ~DiskCalls() = default;
    // mkostemp: a new file under pathTemplate, its X's filled in.
    virtual int createTemporary(char* pathTemplate);
    // open with O_CREAT | O_EXCL: a file that did not exist.
    virtual int createNew(const char* path, mode_t mode);
    virtual int openFolder(const char* path);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int sync(int fd);
    virtual int close(int fd);
    // renameat2 with RENAME_NOREPLACE.
    virtual int renameNoReplace(const char* from, const char* to);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
};

// The system's own calls.
DiskCalls& systemDiskCalls();

// A file kept open and locked (flock, shared) while a session of the game uses
// it: another copy of the game, seeing the lock, never deletes it. Closed, and so
// let go, when the hold goes.
class FileHold {
public:
    FileHold() = default;
    explicit FileHold(int fd) : fd_(fd) {}
    FileHold(FileHold&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHold& operator=(FileHold&& other) noexcept;
    ~FileHold();
    bool holds() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The file system under saved games. Paths are the system's own bytes, so a
// name that is not valid UTF-8 (a save copied from an old disk) is reached as it
// is. Every call is safe from any thread: the autosave writes from a thread of
// its own. Failures are the system's error numbers; 0 is success.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;
    // Where saves live: the dialogs open there and the autosaves go there. Made
    // by whoever needs it first.
    virtual QString savesFolder() const = 0;
    // Creates the folder and its parents.
    virtual int makeFolder(const QByteArray& folder) = 0;
    // Puts bytes whole under path: written to a temporary file beside it, the
    // data flushed to the disk, renamed to path, then the folder flushed, so a
    // save reported done survives a power cut and a failure leaves whatever was
    // at path as it was. With replace, a path that is a symbolic link is followed
    // and the file it leads to replaced, so the link stays. With replace false an
    // existing path is never replaced (EEXIST), even by another program writing
    // the same name at the same moment. hold, when given, keeps the written file
    // held from before it takes its name.
    virtual int write(const QByteArray& path, const QByteArray& bytes, bool replace, FileHold* hold = nullptr) = 0;
    // What is at path, with its bytes when it is an ordinary file no larger than maxBytes.
    virtual SavedGameFile read(const QByteArray& path, qsizetype maxBytes) = 0;
    // Whether anything stands at path.
    virtual bool exists(const QByteArray& path) = 0;
    // The ordinary files of the folder, with their last writes.
    virtual int list(const QByteArray& folder, std::vector<FolderFile>& files) = 0;
    virtual int remove(const QByteArray& path) = 0;
    // Holds the file at path while a session uses it (nothing held if it cannot be opened).
    virtual FileHold hold(const QByteArray& path) = 0;
    // Whether a running game (this one or another copy) holds the file at path.
    virtual bool isHeld(const QByteArray& path) = 0;
    // Whether the file at path (a link followed) is one the player protected from
    // writing: no write permission for anyone, or none for this user.
    virtual bool writeProtected(const QByteArray& path) = 0;
};

// The real disk through the system's calls. The saves folder is the game's XDG
// data folder (~/.local/share/vostal/saves by default) unless one is given.
class DiskSaveFiles final : public SaveFiles {
public:
    // syncToDisk false skips the flushes, for tests that write thousands of saves
    // to a temporary folder; the game always flushes.
    explicit DiskSaveFiles(bool syncToDisk = true, DiskCalls& calls = systemDiskCalls(),
                           QString savesFolder = QString())
        : sync_(syncToDisk), calls_(calls), savesFolder_(std::move(savesFolder))
    {
    }

    QString savesFolder() const override;
    int makeFolder(const QByteArray& folder) override;
    int write(const QByteArray& path, const QByteArray& bytes, bool replace, FileHold* hold = nullptr) override;
    SavedGameFile read(const QByteArray& path, qsizetype maxBytes) override;
    bool exists(const QByteArray& path) override;
    int list(const QByteArray& folder, std::vector<FolderFile>& files) override;
    int remove(const QByteArray& path) override;
    FileHold hold(const QByteArray& path) override;
    bool isHeld(const QByteArray& path) override;
    bool writeProtected(const QByteArray& path) override;

private:
    int placeNew(const QByteArray& temporary, const QByteArray& path);
    int claimAndReplace(const QByteArray& temporary, const QByteArray& path);
    int syncFolder(const QByteArray& folder);

    bool sync_;
    DiskCalls& calls_;
    QString savesFolder_;
};

// The system's own disk, which the launcher hands the game's services.
SaveFiles& diskSaveFiles();

// A path as the player reads it in a message: the system's bytes decoded, with the
// desktop's separators.
QString shownPath(const QByteArray& native);
// Why a file could not be read or written, in Russian, from the system's error number.
QString failureText(int error);

// The saved game at path as the game loads it: the file read from disk, then
// checked whole, or why it is refused, in the player's words.
std::variant<PlayState, SavedGameError> readSavedGameAt(SaveFiles& disk, const QByteArray& path,
                                                        const GameCatalogue& catalogue);

} // namespace vostal::ui
