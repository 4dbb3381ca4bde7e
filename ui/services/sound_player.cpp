#include "sound_player.h"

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

void QtSoundPlayer::playAsync(const std::string& bareName)
{
    // A bare name only: anything with a folder in it is not one of the listed sounds.
    if (bareName.empty() || bareName.find_first_of("/\\") != std::string::npos)
        return;
    // The folder's name as the system spells it, then the listed bytes as they are.
    const std::string path = QFile::encodeName(QDir(soundFolder_).absolutePath()).toStdString() + '/' + bareName;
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
