#include "ui/platform/sound_player.h"

#include <QDir>
#include <QFile>
#include <QLibrary>

#include <filesystem>
#include <system_error>

namespace vostal::ui {

QtSoundPlayer::QtSoundPlayer(QString soundFolder, QString modulePath, QObject* parent)
    : QObject(parent), soundFolder_(std::move(soundFolder)), modulePath_(std::move(modulePath))
{
}

namespace {

// Whether the path names an entry right in the folder, not in one below it.
bool directlyIn(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.starts_with(folder) &&
           path[folder.size()] == '/' && path.find('/', folder.size() + 1) == std::string::npos;
}

} // namespace

void QtSoundPlayer::playAsync(const std::string& listedName)
{
    // A bare name, or a path right in the player's folder: anything else is not one
    // of the listed sounds.
    std::string path;
    if (listedName.empty())
        return;
    if (listedName.find_first_of("/\\") == std::string::npos)
        // The folder's name as the system spells it, then the listed bytes as they are.
        path = QFile::encodeName(QDir(soundFolder_).absolutePath()).toStdString() + '/' + listedName;
    else if (directlyIn(listedName, playerSoundFolder_))
        path = listedName;
    else
        return;
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error))
        return;
    if (!moduleTried_) {
        moduleTried_ = true;
        // Never unloaded: its thread may still be playing.
        QLibrary module(modulePath_);
        play_ = reinterpret_cast<PlayWavFunction>(module.resolve(kPlayWavSymbol));
        if (!play_)
            qWarning("No sound: %s", qPrintable(module.errorString()));
    }
    if (play_)
        play_(path.c_str());
}

} // namespace vostal::ui
