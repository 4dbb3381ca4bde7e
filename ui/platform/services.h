#pragma once

// ui/platform/: the services the windows ask of the desktop and the system, and setting up QApplication.

#include "core/random_source.h"
#include "ui/platform/clock.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/saves/save_files.h"
#include "ui/platform/sound_player.h"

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
