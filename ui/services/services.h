#pragma once

#include "core/random_source.h"
#include "ui/services/file_dialogs.h"
#include "ui/services/message_boxes.h"
#include "ui/services/sound_player.h"

namespace vostal::ui {

// The platform services a window may use, handed to each window at creation.
struct Services {
    MessageBoxes& messages;
    RandomSource& random;
    SoundPlayer& sounds;
    FileDialogs& files;
};

} // namespace vostal::ui
