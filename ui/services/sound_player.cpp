#include "sound_player.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vostal::ui {

QtSoundPlayer::QtSoundPlayer(QString soundFolder, QObject* parent)
    : QObject(parent), soundFolder_(std::move(soundFolder))
{
}

void QtSoundPlayer::playAsync(const QString& bareName)
{
    // A bare name only: anything with a folder in it is not one of the listed sounds.
    if (bareName.isEmpty() || bareName.contains(QLatin1Char('/')) || bareName.contains(QLatin1Char('\\')))
        return;
    const QFileInfo file(QDir(soundFolder_).filePath(bareName));
    if (!file.isFile() || QMediaDevices::audioOutputs().isEmpty())
        return;

    // Each click gets its own effect, so sounds may overlap; it deletes itself
    // once it has played or failed to load.
    auto* effect = new QSoundEffect(this);
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace vostal::ui
