#include "sound_module.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#include <type_traits>

extern "C" Q_DECL_EXPORT void vostal_play_wav(QObject* owner, const char* utf8Path)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // Each click gets its own effect, so sounds may overlap; it deletes itself
    // once it has played or failed to load.
    auto* effect = new QSoundEffect(owner);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready)
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready)
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(QString::fromUtf8(utf8Path)));
}

// The signature the game calls it by.
static_assert(std::is_same_v<decltype(&vostal_play_wav), vostal::ui::PlayWavFunction>);
