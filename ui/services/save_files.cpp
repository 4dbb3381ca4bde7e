/*
 * Stores, reads and lists saved games with direct system calls, handing failures back as errno
 * values, zero meaning success. A save is written to a temporary file beside its target and
 * renamed into place only when complete, so a failure before the rename leaves an older save as it
 * was. When sync_ is set, the data is flushed before the rename and the folder after it. Reading
 * reports what stands at the path as well as its bytes, and holds no more than one byte over the
 * caller's limit.
 */
#include "save_files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostal::ui {

namespace {

// "a.vostal" gives ".", "/a.vostal" gives "/", and "/x/a.vostal" gives "/x".
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    // Without a slash the search gives -1, so the cut starts at 0 and the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

// One call may take only part of the data: if 4 of 10 bytes go out, the next call starts at the
// fifth with 6 left. An interrupted call is repeated.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

// The permissions a new file gets from the process's umask, read once at start
// (reading it means setting it, which is not safe once threads run).
mode_t newFileMode()
{
    static const mode_t mode = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        // A mask of 022 turns 0666 into 0644.
        return mode_t(0666 & ~mask);
    }();
    return mode;
}
// Its initialiser makes the call during program start, so later calls from write find the mode
// already stored.
[[maybe_unused]] const mode_t kReadAtStart = newFileMode();

// Renames without ever replacing: renameat2 where the file system has it, else
// a hard link, which fails on an existing name just as well.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These errors mean the flag is not supported here, so the link is tried; another one, such as
    // EEXIST, is the real answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

int syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // Some file systems cannot flush a folder; the rename stands all the same.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

int DiskSaveFiles::makeFolder(const QByteArray& folder)
{
    struct stat info {};
    if (::stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    // Missing parents are made first, by recursion that stops at ".", "/" or a folder that already
    // exists.
    const QByteArray parent = folderOf(folder);
    if (parent != folder && parent != "." && parent != "/")
        if (const int error = makeFolder(parent))
            return error;
    // EEXIST counts as success because something else may have made the folder since the stat
    // above.
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

int DiskSaveFiles::write(const QByteArray& path, const QByteArray& bytes, bool replace)
{
    const QByteArray folder = folderOf(path);
    // The same folder keeps both names on one file system, which rename and link require. mkostemp
    // replaces the X's in this buffer, so it then holds the real name.
    QByteArray temporary = folder + "/." + nameOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    // mkostemp creates the file readable by its owner alone, so the mode has to be set explicitly.
    const mode_t mode = ::stat(path.constData(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    ::fchmod(fd, mode);
    int error = writeAll(fd, bytes);
    // Flushed before the rename, so that after a power cut the final name does not stand for data
    // that never reached the disk.
    if (error == 0 && sync_ && ::fsync(fd) != 0)
        error = errno;
    // Closing can report a late write failure; it counts only if nothing failed earlier.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = replace ? (::rename(temporary.constData(), path.constData()) == 0 ? 0 : errno)
                        : renameNoReplace(temporary, path);
    if (error != 0) {
        ::unlink(temporary.constData());
        return error;
    }
    // By now the save already stands under its final name, even if flushing the folder returns an
    // error.
    return sync_ ? syncFolder(folder) : 0;
}

SavedGameFile DiskSaveFiles::read(const QByteArray& path, qsizetype maxBytes)
{
    using Kind = SavedGameFile::Kind;
    SavedGameFile file;
    // Not blocking: a pipe put where a save should be must not hang the game.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved before the stat below can overwrite errno.
        file.error = errno;
        struct stat info {};
        if (file.error == EISDIR || (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)))
            file.kind = Kind::Folder;
        else if (file.error == ENOENT || file.error == ENOTDIR)
            file.kind = Kind::Missing;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        file.kind = Kind::Folder;
    } else if (!S_ISREG(info.st_mode)) {
        file.kind = Kind::Other;
    } else {
        file.size = std::uintmax_t(info.st_size);
        // A larger file is not read at all: bytes stays empty while size tells the caller how
        // large it is.
        if (info.st_size <= maxBytes) {
            // One byte past the limit, in case the file grew since it was measured.
            file.bytes.resize(std::size_t(maxBytes) + 1);
            std::size_t got = 0;
            while (got < file.bytes.size()) {
                const ssize_t n = ::read(fd, file.bytes.data() + got, file.bytes.size() - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    file.error = errno;
                if (n <= 0)
                    break;
                got += std::size_t(n);
            }
            file.bytes.resize(got);
            // With a limit of 1000, a file measured at 990 that grows to 1500 yields 1001 bytes,
            // and size becomes 1001, showing that the limit was passed.
            file.size = std::max<std::uintmax_t>(file.size, got);
        }
    }
    ::close(fd);
    return file;
}

bool DiskSaveFiles::exists(const QByteArray& path)
{
    struct stat info {};
    // Does not follow links, so a link whose target is gone still counts as an existing name.
    return ::lstat(path.constData(), &info) == 0;
}

// Appends bare names to files without clearing it; folders and symbolic links are left out.
int DiskSaveFiles::list(const QByteArray& folder, std::vector<FolderFile>& files)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return errno;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Times are whole nanoseconds, 2 s and 5 ns giving 2000000005; the seconds are widened
        // first so the product is computed in 64 bits.
        files.push_back({entry->d_name, int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return 0;
}

int DiskSaveFiles::remove(const QByteArray& path)
{
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}

SaveFiles& diskSaveFiles()
{
    // Built on the first call and shared by later callers, who do not own it.
    static DiskSaveFiles disk;
    return disk;
}

} // namespace vostal::ui
