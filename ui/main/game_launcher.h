#pragma once

#include "core/game_state.h"
#include "core/system_access.h"
#include "ui/services/services.h"

#include <memory>

namespace vostal::ui {

class frmComp;

// Start-up as the player sees it: fill the game state, then either show the
// main window or, when the catalogue cannot be read, only the message why.
class GameLauncher {
public:
    GameLauncher(GameState& state, SystemAccess& system, Services& services);
    ~GameLauncher();

    // True when the main window is shown; false after the error was shown.
    bool start();
    frmComp* mainWindow() const { return mainWindow_.get(); }

private:
    GameState& state_;
    SystemAccess& system_;
    Services& services_;
    std::unique_ptr<frmComp> mainWindow_;
};

} // namespace vostal::ui
