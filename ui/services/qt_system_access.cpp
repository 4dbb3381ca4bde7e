/*
 * Finds the folders and the sound module the game uses, and lists files by wildcard. The program
 * folder is worked out once, at construction. A listing is held in the object: firstMatch fills it
 * and nextMatch steps through it, so one search runs at a time.
 */
#include "qt_system_access.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vostal::ui {

namespace {

// An existing installed folder wins, with links and ".." resolved; otherwise the binary's own
// folder serves.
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

// programFolder_ is computed from the member because the argument has been moved from, so
// applicationFolder_ must be declared before it.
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
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    // Zero means failure; a value above MAX_PATH is the size needed, not a length.
    if (length == 0 || length > MAX_PATH)
        return {};
    return QString::fromWCharArray(buffer, static_cast<int>(length)).toStdString();
#else
    // Elsewhere the sounds the game ships in its own Media/ are the system sounds.
    return programFolder();
#endif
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
    // Returned unchecked, so a missing module shows up only on loading.
    return QDir(applicationFolder_).filePath(name);
}

std::string QtSystemAccess::firstMatch(const std::string& pattern)
{
    const QFileInfo info(QDir::fromNativeSeparators(QString::fromStdString(pattern)));
    QDir folder(info.path());
    folder.setNameFilters({info.fileName()});
    // Ordinary files only: no folders, no hidden or system files; the system's order.
    folder.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    folder.setSorting(QDir::Unsorted);
    matches_ = folder.exists() ? folder.entryList() : QStringList{};
    nextIndex_ = 0;
    return nextMatch();
}

std::string QtSystemAccess::nextMatch()
{
    // An empty string marks the end, and further calls repeat it until firstMatch starts again.
    if (nextIndex_ >= matches_.size())
        return {};
    return matches_.at(nextIndex_++).toStdString();
}

} // namespace vostal::ui
