#pragma once

#include "core/autosave_rules.h"
#include "core/saved_game.h"

#include <QByteArray>

#include <vector>

namespace vostal::ui {

// The file system under saved games. Paths are the system's own bytes, so a
// name that is not valid UTF-8 (a save copied from an old disk) is reached as it
// is. Every call is safe from any thread: the autosave writes from a thread of
// its own. Failures are the system's error numbers; 0 is success.
class SaveFiles {
public:
    virtual ~SaveFiles() = default;
    // Creates the folder and its parents.
    virtual int makeFolder(const QByteArray& folder) = 0;
    // Puts bytes whole under path: written to a temporary file beside it, the
    // data flushed to the disk, renamed to path, then the folder flushed, so a
    // save reported done survives a power cut and a failure leaves whatever was
    // at path as it was. With replace false an existing path is never replaced
    // (EEXIST), even by another program writing the same name at the same moment.
    virtual int write(const QByteArray& path, const QByteArray& bytes, bool replace) = 0;
    // What is at path, with its bytes when it is an ordinary file no larger than maxBytes.
    virtual SavedGameFile read(const QByteArray& path, qsizetype maxBytes) = 0;
    // Whether anything stands at path.
    virtual bool exists(const QByteArray& path) = 0;
    // The ordinary files of the folder, with their last writes.
    virtual int list(const QByteArray& folder, std::vector<FolderFile>& files) = 0;
    virtual int remove(const QByteArray& path) = 0;
};

// The real disk through the system's calls.
class DiskSaveFiles final : public SaveFiles {
public:
    // syncToDisk false skips the flushes, for tests that write thousands of saves
    // to a temporary folder; the game always flushes.
    explicit DiskSaveFiles(bool syncToDisk = true) : sync_(syncToDisk) {}

    int makeFolder(const QByteArray& folder) override;
    int write(const QByteArray& path, const QByteArray& bytes, bool replace) override;
    SavedGameFile read(const QByteArray& path, qsizetype maxBytes) override;
    bool exists(const QByteArray& path) override;
    int list(const QByteArray& folder, std::vector<FolderFile>& files) override;
    int remove(const QByteArray& path) override;

private:
    bool sync_;
};

// The one the game uses, and the default of Services.
SaveFiles& diskSaveFiles();

} // namespace vostal::ui
