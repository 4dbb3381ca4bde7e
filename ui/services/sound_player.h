#pragma once

#include "ui/services/sound_module.h"

#include <QObject>
#include <QString>

#include <string>

namespace vostal::ui {

// Plays a system sound by its bare file name, without waiting for it. The name
// is the file system's bytes, as listed: a name that is not valid UTF-8 (one
// unpacked from an old Windows archive) must reach the file unchanged.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playAsync(const std::string& bareName) = 0;
};

// Looks the name up in the sound folder and plays it with the sound module,
// opened at the first sound there is to play; returns at once. An empty name, a
// missing file, a missing module or a machine without a sound server plays
// nothing, silently; a file that is not a playable WAV plays nothing, and the
// module says why on standard error, once.
class QtSoundPlayer final : public QObject, public SoundPlayer {
public:
    // modulePath: the sound module's file (QtSystemAccess::soundModulePath()).
    QtSoundPlayer(QString soundFolder, QString modulePath, QObject* parent = nullptr);
    void playAsync(const std::string& bareName) override;
    // Whether the module has been opened: it is, from the first sound played on.
    bool moduleLoaded() const { return play_ != nullptr; }

private:
    QString soundFolder_;
    QString modulePath_;
    PlayWavFunction play_ = nullptr;
    bool moduleTried_ = false;
};

} // namespace vostal::ui
