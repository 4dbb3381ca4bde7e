#pragma once

#include "core/game_state.h"

namespace vostal::test {

// The catalogue and the play in one object, for tests that set up both before
// they build the rules or the windows on them. The game itself never holds them
// together: its windows get the catalogue as const and the play apart.
struct WholeGame : GameCatalogue, PlayState {};

} // namespace vostal::test
