#pragma once

#include "catalogue_reader.h"
#include "game_state.h"
#include "system_access.h"

#include <optional>
#include <string>

namespace vostal {

// The system folder without a trailing separator.
std::string WindowsDir(const SystemAccess& system);

// Fills the catalogue before any window exists: system sounds, weekday names,
// the built-in upgrade tables and the catalogue file. Returns the catalogue
// file's error when the game cannot start. Nothing changes the catalogue
// afterwards. The play starts as openingPlay() (core/game_clock.h).
std::optional<CatalogueError> Main(GameCatalogue& catalogue, SystemAccess& system);

// The folder of the player's own sounds: vostal/Media in the player's data folder,
// $XDG_DATA_HOME, or ~/.local/share where that is unset or not an absolute path (as
// the XDG base directory rules say). Empty when HOME is no absolute path either.
std::string playerMediaFolder(const std::string& xdgDataHome, const std::string& home);

// Path of the catalogue in the program's folder.
std::string catalogueFilePath(const SystemAccess& system);

} // namespace vostal
