#pragma once

// The catalogue the save reader's fuzz target and its corpus replay check names
// against: plain names, and one with a line end and a backslash, which a save
// must escape.
#include "core/game_state.h"

#include <string>

namespace vostal::fuzzing {

inline GameState savedGameCatalogue()
{
    GameState state;
    for (long i = 0; i <= 12; ++i)
        state.Monitors[i].Name = "Монитор " + std::to_string(i);
    state.Monitors[12].Name = "Монитор\n12 \\ две строки";
    for (long i = 0; i <= 76; ++i)
        state.Processors[i].Name = "Процессор " + std::to_string(i);
    for (long i = 0; i <= 24; ++i)
        state.MemoryModules[i].Name = "Память " + std::to_string(i);
    for (long i = 0; i <= 11; ++i)
        state.HardDisks[i].Name = "Диск " + std::to_string(i);
    for (long i = 1; i <= 17; ++i)
        state.Motherboards[i].Name = "Плата " + std::to_string(i);
    return state;
}

} // namespace vostal::fuzzing
