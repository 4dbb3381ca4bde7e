#pragma once

#include <QObject>
#include <QString>

namespace vostal::ui {

// Plays a system sound by its bare file name, without waiting for it.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playAsync(const QString& bareName) = 0;
};

// Looks the name up in the sound folder and plays it with QSoundEffect. An empty
// name, a missing file or a machine without audio output plays nothing, silently.
class QtSoundPlayer final : public QObject, public SoundPlayer {
public:
    explicit QtSoundPlayer(QString soundFolder, QObject* parent = nullptr);
    void playAsync(const QString& bareName) override;

private:
    QString soundFolder_;
};

} // namespace vostal::ui
