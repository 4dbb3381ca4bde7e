#pragma once

#include "core/game_state.h"
#include "core/system_access.h"
#include "ui/services/services.h"

#include <QString>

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
    // With a saved game named, the window opens with it loaded, or, when the
    // file is refused, with a new game after the message why.
    bool start(const QString& savedGame = {});
    frmComp* mainWindow() const { return mainWindow_.get(); }

private:
    GameState& state_;
    SystemAccess& system_;
    Services& services_;
    std::unique_ptr<frmComp> mainWindow_;
};

// The whole game once QApplication stands with the game's look: the real
// services, the start-up and the event loop; returns the exit code. main() runs
// it, and so does the start-up benchmark, so both measure the same code.
// applicationFolder: the folder of the game binary; savedGame: a save to open, if any.
int runGame(const QString& applicationFolder, const QString& savedGame = {});

} // namespace vostal::ui
