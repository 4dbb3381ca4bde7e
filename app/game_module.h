#pragma once

// The game itself, in the module libvostal-game.so: Qt, the display, the windows.
// The program `vostal` links none of it, so that it holds SIGTERM, SIGHUP and
// SIGINT (see ui/platform/quit_signal_set.h) before the loader maps Qt and the
// libraries under it, which takes most of a start before the game's own code runs.

namespace vostal::app {

// Runs the game to its end and returns the exit status. savedGame: the saved game
// named on the command line, in the system's bytes, or nullptr.
using PlayFunction = int (*)(int argc, char* argv[], const char* savedGame);

// The module's one exported function, a PlayFunction.
inline constexpr const char* kPlayFunction = "vostal_play";

} // namespace vostal::app
