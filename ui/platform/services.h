#pragma once

// ui/platform/: the services the windows ask of the desktop and the system, and setting up QApplication.

#include "core/random_source.h"
#include "ui/platform/clock.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/message_boxes.h"
#include "ui/platform/sound_player.h"

namespace vostal::ui {

class SaveFiles;

// The platform services a window may use, handed to each window at creation.
struct Services {
    MessageBoxes& messages;
    RandomSource& random;
    SoundPlayer& sounds;
    FileDialogs& files;
    // The disk under saved games (ui/saves/save_files.h) and the one clock of real
    // time: whoever builds the bundle chooses them, the launcher the system's own
    // (diskSaveFiles(), systemClock()), a test its fakes.
    SaveFiles& disk;
    Clock& clock;
};

} // namespace vostal::ui
