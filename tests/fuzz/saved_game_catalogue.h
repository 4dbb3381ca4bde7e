#pragma once

// The catalogue the save reader's fuzz target and its corpus replay check names
// against: plain names, and one with a line end and a backslash, which a save
// must escape.
#include "core/game_state.h"

#include <string>

namespace vostal::fuzzing {

inline GameCatalogue savedGameCatalogue()
{
    GameCatalogue catalogue;
    for (long i = 0; i <= 12; ++i)
        catalogue.Monitors[i].Name = "Монитор " + std::to_string(i);
    catalogue.Monitors[12].Name = "Монитор\n12 \\ две строки";
    for (long i = 0; i <= 76; ++i)
        catalogue.Processors[i].Name = "Процессор " + std::to_string(i);
    for (long i = 0; i <= 24; ++i)
        catalogue.MemoryModules[i].Name = "Память " + std::to_string(i);
    for (long i = 0; i <= 11; ++i)
        catalogue.HardDisks[i].Name = "Диск " + std::to_string(i);
    for (long i = 1; i <= 17; ++i)
        catalogue.Motherboards[i].Name = "Плата " + std::to_string(i);
    return catalogue;
}

} // namespace vostal::fuzzing
