#include "ui/saves/save_files.h"

#include "core/failure_reasons.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vostal::ui {

int DiskCalls::createTemporary(char* pathTemplate)
{
    return ::mkostemp(pathTemplate, O_CLOEXEC);
}

int DiskCalls::createNew(const char* path, mode_t mode)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

int DiskCalls::openFolder(const char* path)
{
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

ssize_t DiskCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int DiskCalls::sync(int fd)
{
    return ::fsync(fd);
}

int DiskCalls::close(int fd)
{
    return ::close(fd);
}

int DiskCalls::renameNoReplace(const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    errno = ENOSYS;
    return -1;
#endif
}

int DiskCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int DiskCalls::link(const char* from, const char* to)
{
    return ::link(from, to);
}

int DiskCalls::unlink(const char* path)
{
    return ::unlink(path);
}

DiskCalls& systemDiskCalls()
{
    static DiskCalls calls;
    return calls;
}

FileHold& FileHold::operator=(FileHold&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileHold::~FileHold()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

int writeAll(DiskCalls& calls, int fd, const QByteArray& bytes)
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = calls.write(fd, next, std::size_t(left));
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
        return mode_t(0666 & ~mask);
    }();
    return mode;
}
[[maybe_unused]] const mode_t kReadAtStart = newFileMode();

// The file a link leads to, links in its path's last part followed as open()
// would follow them; a path that is no link is itself. ELOOP past the system's
// own limit of links.
int followLinks(QByteArray& path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        QByteArray target(qsizetype(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), std::size_t(target.size()));
        if (length < 0)
            return errno;
        target.truncate(qsizetype(length));
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return ELOOP;
}

bool sameFile(int fd, const QByteArray& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// What a file system says when it has no such call at all, rather than that the call failed.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

} // namespace

int DiskSaveFiles::syncFolder(const QByteArray& folder)
{
    const int fd = calls_.openFolder(folder.constData());
    if (fd < 0)
        return errno;
    // Some file systems cannot flush a folder; the rename stands all the same.
    const int result = calls_.sync(fd) == 0 || errno == EINVAL ? 0 : errno;
    calls_.close(fd);
    return result;
}

// Renames without ever replacing: renameat2 where the file system has it, else
// a hard link, which fails on an existing name just as well, else a claim on the
// name (below).
int DiskSaveFiles::placeNew(const QByteArray& temporary, const QByteArray& path)
{
    if (calls_.renameNoReplace(temporary.constData(), path.constData()) == 0)
        return 0;
    if (!unsupported(errno))
        return errno;
    if (calls_.link(temporary.constData(), path.constData()) == 0) {
        calls_.unlink(temporary.constData());
        return 0;
    }
    // vfat and some network and FUSE file systems refuse links with EPERM.
    if (errno != EPERM && !unsupported(errno))
        return errno;
    return claimAndReplace(temporary, path);
}

// The name is taken by an exclusive create, which any file system has and which
// fails on a name that exists. Whatever then stands at the name is the empty file
// this write made, so a rename over it replaces nothing of anyone else's; the
// claim is held from the start, so another copy's pruning leaves it alone, and
// checked before it is replaced.
int DiskSaveFiles::claimAndReplace(const QByteArray& temporary, const QByteArray& path)
{
    const int claim = calls_.createNew(path.constData(), newFileMode());
    if (claim < 0)
        return errno;
    ::flock(claim, LOCK_SH | LOCK_NB);
    int error = 0;
    if (!sameFile(claim, path))
        error = EEXIST; // someone put another file there; theirs stays
    else if (calls_.rename(temporary.constData(), path.constData()) != 0) {
        error = errno;
        if (sameFile(claim, path))
            calls_.unlink(path.constData());
    }
    calls_.close(claim);
    return error;
}

int DiskSaveFiles::makeFolder(const QByteArray& folder)
{
    struct stat info {};
    if (::stat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QByteArray parent = folderOf(folder);
    if (parent != folder && parent != "." && parent != "/")
        if (const int error = makeFolder(parent))
            return error;
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

int DiskSaveFiles::write(const QByteArray& path, const QByteArray& bytes, bool replace, FileHold* hold)
{
    QByteArray target = path;
    if (replace)
        if (const int error = followLinks(target))
            return error;
    const QByteArray folder = folderOf(target);
    QByteArray temporary = folder + '/' + QByteArray(kTemporaryTemplate.data(), qsizetype(kTemporaryTemplate.size()));
    const int fd = calls_.createTemporary(temporary.data());
    if (fd < 0)
        return errno;
    // Held while it is written, so the cleanup at another copy's start leaves it,
    // and after, when the caller keeps the hold.
    ::flock(fd, LOCK_SH | LOCK_NB);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const mode_t mode = ::stat(target.constData(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    ::fchmod(fd, mode);
    int error = writeAll(calls_, fd, bytes);
    if (error == 0 && sync_ && calls_.sync(fd) != 0)
        error = errno;
    if (error == 0)
        error = replace ? (calls_.rename(temporary.constData(), target.constData()) == 0 ? 0 : errno)
                        : placeNew(temporary, target);
    if (error != 0) {
        calls_.unlink(temporary.constData());
        calls_.close(fd);
        return error;
    }
    if (hold)
        *hold = FileHold(fd);
    else
        calls_.close(fd);
    return sync_ ? syncFolder(folder) : 0;
}

SavedGameFile DiskSaveFiles::read(const QByteArray& path, qsizetype maxBytes)
{
    using Kind = SavedGameFile::Kind;
    SavedGameFile file;
    // Not blocking: a pipe put where a save should be must not hang the game.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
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
            file.size = std::max<std::uintmax_t>(file.size, got);
        }
    }
    ::close(fd);
    return file;
}

bool DiskSaveFiles::exists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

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
        files.push_back({entry->d_name, int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec});
    }
    ::closedir(dir);
    return 0;
}

int DiskSaveFiles::remove(const QByteArray& path)
{
    return calls_.unlink(path.constData()) == 0 ? 0 : errno;
}

FileHold DiskSaveFiles::hold(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    ::flock(fd, LOCK_SH | LOCK_NB);
    return FileHold(fd);
}

// A lock of its own on the file fails while any hold, this program's or
// another's, is on it (flock's locks belong to each opening, not to the process).
bool DiskSaveFiles::isHeld(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool DiskSaveFiles::writeProtected(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // The mode first: the superuser may write anything, and is asked all the same.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(path.constData(), W_OK) != 0 && errno == EACCES;
}

// The XDG rules, which Qt 6.4 bends: a relative XDG_DATA_HOME is ignored, not
// taken from the current folder, and with HOME unset the account's home is used,
// not the root.
QString DiskSaveFiles::savesFolder() const
{
    if (!savesFolder_.isEmpty())
        return savesFolder_;
    const QByteArray xdgDataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    std::string accountHome;
    if (!xdgDataHome.startsWith('/') && !home.startsWith('/'))
        if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir)
            accountHome = account->pw_dir;
    const std::string dataHome = dataHomeFolder(xdgDataHome.toStdString(), home.toStdString(), accountHome);
    return QFile::decodeName(QByteArray::fromStdString(dataHome)) + QStringLiteral("/vostal/saves");
}

QString shownPath(const QByteArray& native)
{
    return QDir::toNativeSeparators(QFile::decodeName(native));
}

QString failureText(int error)
{
    return QString::fromStdString(failureReason(error));
}

SaveFiles& diskSaveFiles()
{
    static DiskSaveFiles disk;
    return disk;
}

std::variant<PlayState, SavedGameError> readSavedGameAt(SaveFiles& disk, const QByteArray& path,
                                                        const GameCatalogue& catalogue)
{
    const SavedGameFile file = disk.read(path, qsizetype(kSavedGameMaxBytes));
    return readSavedGameFile(file, QFile::decodeName(path).toStdString(), catalogue);
}

} // namespace vostal::ui
