#include "ui/platform/qt_system_access.h"

#include "core/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fnmatch.h>

#include <filesystem>
#include <system_error>

namespace vostal::ui {

namespace {

QString locateProgramFolder(const QString& applicationFolder)
{
    const QString relative = QStringLiteral(VOSTAL_DATA_DIR_FROM_BINARY);
    if (!relative.isEmpty()) {
        const QDir installed(QDir(applicationFolder).filePath(relative));
        if (installed.exists())
            return installed.canonicalPath();
    }
    return applicationFolder;
}

} // namespace

QtSystemAccess::QtSystemAccess(QString applicationFolder)
    : applicationFolder_(std::move(applicationFolder)), programFolder_(locateProgramFolder(applicationFolder_))
{
}

std::string QtSystemAccess::programFolder() const
{
    return programFolder_.toStdString();
}

std::string QtSystemAccess::systemFolder() const
{
    // The sounds the game ships in its own Media/ are the system sounds.
    return programFolder();
}

std::string QtSystemAccess::playerSoundFolder() const
{
    return playerMediaFolder(qgetenv("XDG_DATA_HOME").toStdString(), QFile::encodeName(QDir::homePath()).toStdString());
}

QString QtSystemAccess::soundFolder() const
{
    return QDir(QString::fromStdString(systemFolder())).filePath(QStringLiteral("Media"));
}

QString QtSystemAccess::soundModulePath() const
{
    const QString name = QStringLiteral(VOSTAL_SOUND_MODULE);
    const QString relative = QStringLiteral(VOSTAL_MODULE_DIR_FROM_BINARY);
    if (!relative.isEmpty()) {
        const QFileInfo installed(QDir(applicationFolder_).filePath(relative + QLatin1Char('/') + name));
        if (installed.isFile())
            return installed.canonicalFilePath();
    }
    return QDir(applicationFolder_).filePath(name);
}

std::string QtSystemAccess::firstMatch(const std::string& pattern)
{
    matches_.clear();
    nextIndex_ = 0;
    // Read as bytes, not through QString: a name that is not valid UTF-8 (one
    // unpacked from an old Windows archive) would come back as another name.
    const std::size_t slash = pattern.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash);
    const std::string wildcard = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // Ordinary files (or links to them) only, not hidden ones, matched as
        // Windows does, whatever the case; in the system's order.
        const std::string name = entry->path().filename().native();
        std::error_code statusError;
        if (name.starts_with('.') || !entry->is_regular_file(statusError) ||
            ::fnmatch(wildcard.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        matches_.push_back(name);
    }
    return nextMatch();
}

std::string QtSystemAccess::nextMatch()
{
    if (nextIndex_ >= matches_.size())
        return {};
    return matches_[nextIndex_++];
}

} // namespace vostal::ui
