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
// the built-in upgrade tables and the catalogue file; and sets the first play's
// time speed and what it owns (nothing). Returns the catalogue file's error when
// the game cannot start. Nothing changes the catalogue afterwards.
std::optional<CatalogueError> Main(GameCatalogue& catalogue, PlayState& play, SystemAccess& system);

// Path of the catalogue in the program's folder.
std::string catalogueFilePath(const SystemAccess& system);

} // namespace vostal
