#include "sound_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace vostal::ui {

QtSoundPlayer::QtSoundPlayer(QString soundFolder, QString modulePath, QObject* parent)
    : QObject(parent), soundFolder_(std::move(soundFolder)), modulePath_(std::move(modulePath))
{
}

void QtSoundPlayer::playAsync(const QString& bareName)
{
    // A bare name only: anything with a folder in it is not one of the listed sounds.
    if (bareName.isEmpty() || bareName.contains(QLatin1Char('/')) || bareName.contains(QLatin1Char('\\')))
        return;
    const QFileInfo file(QDir(soundFolder_).filePath(bareName));
    if (!file.isFile())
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
        play_(QFile::encodeName(file.absoluteFilePath()).constData());
}

} // namespace vostal::ui
