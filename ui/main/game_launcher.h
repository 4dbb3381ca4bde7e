#pragma once

#include "core/game_state.h"
#include "core/system_access.h"
#include "ui/platform/services.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vostal::ui {

class frmComp;
class QuitOnSignals;

// Start-up as the player sees it: fill the catalogue, then either show the main
// window on it and the opening play or, when the catalogue cannot be read, only
// the message why. The launcher holds both for the game's life; once start-up has
// filled the catalogue, everything reaches it as const.
class GameLauncher {
public:
    GameLauncher(SystemAccess& system, Services& services);
    ~GameLauncher();

    // True when the main window is shown; false after the error was shown.
    // With a saved game named, the window opens with it loaded, or, when the
    // file is refused, with a new game after the message why.
    bool start(const QString& savedGame = {});
    // The same with the saved game's path in the system's bytes, as the command
    // line gives it, so a name that is not valid UTF-8 opens too.
    bool start(const QByteArray& savedGame);
    frmComp* mainWindow() const { return mainWindow_.get(); }
    const GameCatalogue& catalogue() const { return catalogue_; }
    const PlayState& play() const { return play_; }

private:
    GameCatalogue catalogue_;
    PlayState play_;
    SystemAccess& system_;
    Services& services_;
    std::unique_ptr<frmComp> mainWindow_;
    std::unique_ptr<QuitOnSignals> quitOnSignals_;
};

// The whole game once QApplication stands with the game's look: the real
// services, the start-up and the event loop; returns the exit code. main() runs
// it, and so does the start-up benchmark, so both measure the same code.
// applicationFolder: the folder of the game binary; savedGame: a save to open, if
// any, in the system's bytes. A signal to end (SIGTERM, SIGHUP, SIGINT) ends the
// game as its close box does.
int runGame(const QString& applicationFolder, const QByteArray& savedGame = {});

} // namespace vostal::ui
