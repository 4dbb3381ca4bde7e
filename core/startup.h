#pragma once

#include "catalogue_reader.h"
#include "game_state.h"
#include "system_access.h"

#include <optional>
#include <string>

namespace vostal {

// The system folder without a trailing separator.
std::string WindowsDir(const SystemAccess& system);

// Fills the game state before any window exists: time speed, system sounds,
// weekday names, the built-in upgrade tables and the catalogue file. Returns the
// catalogue's error when the game cannot start.
std::optional<CatalogueError> Main(GameState& state, SystemAccess& system);

// Path of the catalogue in the program's folder.
std::string catalogueFilePath(const SystemAccess& system);

} // namespace vostal
