// For comparison only, never shipped: the sound module done with Qt Multimedia's
// QSoundEffect, one effect kept per file and reused, one sound at a time. Same
// entry points as libvostal-sound.so, so bench/sound_latency can load either.

#include <QHash>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace {

QHash<QString, QSoundEffect*>& effects()
{
    static QHash<QString, QSoundEffect*> made;
    return made;
}
QSoundEffect* wanted = nullptr;

} // namespace

extern "C" Q_DECL_EXPORT void vostal_sound_play(const char* path)
{
    for (QSoundEffect* other : effects())
        other->stop();
    QSoundEffect*& effect = effects()[QString::fromLocal8Bit(path)];
    if (!effect) {
        effect = new QSoundEffect;
        QSoundEffect* made = effect;
        QObject::connect(made, &QSoundEffect::statusChanged, made, [made] {
            if (made == wanted && made->status() == QSoundEffect::Ready)
                made->play();
        });
        effect->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path)));
    }
    wanted = effect;
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
}

extern "C" Q_DECL_EXPORT bool vostal_sound_busy()
{
    return wanted && (wanted->isPlaying() || wanted->status() == QSoundEffect::Loading);
}
