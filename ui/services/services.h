#pragma once

#include "core/random_source.h"
#include "ui/services/clock.h"
#include "ui/services/file_dialogs.h"
#include "ui/services/message_boxes.h"
#include "ui/services/save_files.h"
#include "ui/services/sound_player.h"

namespace vostal::ui {

// The platform services a window may use, handed to each window at creation.
struct Services {
    MessageBoxes& messages;
    RandomSource& random;
    SoundPlayer& sounds;
    FileDialogs& files;
    // The disk under saved games and the clock of the autosave: the system's own
    // unless given, as tests give fakes.
    SaveFiles& disk = diskSaveFiles();
    Clock& clock = systemClock();
};

} // namespace vostal::ui
