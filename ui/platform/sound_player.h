#pragma once

#include "sound/sound_module.h"

#include <QObject>
#include <QString>

#include <string>

namespace vostal::ui {

// Plays a listed sound without waiting for it: a system sound by its bare file
// name, a player's own sound by its full path. The name is the file system's
// bytes, as listed: a name that is not valid UTF-8 (one unpacked from an old
// Windows archive) must reach the file unchanged.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playAsync(const std::string& listedName) = 0;
};

// Looks a bare name up in the sound folder, takes a path only when it names a file
// right in the player's sound folder, and plays it with the sound module, opened at
// the first sound there is to play; returns at once. An empty name, any other path,
// a missing file, a missing module or a machine without a sound server plays
// nothing, silently; a file that is not a playable WAV plays nothing, and the
// module says why on standard error, once.
class QtSoundPlayer final : public QObject, public SoundPlayer {
public:
    // modulePath: the sound module's file (QtSystemAccess::soundModulePath()).
    QtSoundPlayer(QString soundFolder, QString modulePath, QObject* parent = nullptr);
    // The player's own sounds folder, as the system spells it
    // (QtSystemAccess::playerSoundFolder()); none until it is set.
    void setPlayerSoundFolder(std::string folder) { playerSoundFolder_ = std::move(folder); }
    void playAsync(const std::string& listedName) override;
    // Whether the module has been opened: it is, from the first sound played on.
    bool moduleLoaded() const { return play_ != nullptr; }

private:
    QString soundFolder_;
    QString modulePath_;
    std::string playerSoundFolder_;
    PlayWavFunction play_ = nullptr;
    bool moduleTried_ = false;
};

} // namespace vostal::ui
