#pragma once

#include "game_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace vostal {

// Goods.txt holds exactly this many fields: month names, then the monitor,
// motherboard, SCSI, processor, memory and hard disk catalogues.
inline constexpr int kCatalogueFieldCount = 728;

enum class CatalogueFault {
    FileNotFound,
    CannotOpen,
    EndOfFile,
    Overflow,
};

// Why the catalogue could not be read, with enough detail for a player to find
// and mend the place in the file.
struct CatalogueError {
    CatalogueFault fault = CatalogueFault::FileNotFound;
    std::string path;
    int line = 0;             // where the faulty field starts (1-based); 0 when unknown
    int fieldNumber = 0;      // 1..728, the field that could not be read
    std::string fieldMeaning; // e.g. "год монитора № 9"
    int fieldsRead = 0;       // complete fields before the fault
    std::string value;        // the number as written, for an overflow
    std::string range;        // the allowed range, for an overflow

    // The Russian text shown to the player.
    std::string message() const;
};

// Reads the catalogue from already loaded bytes into the state, clearing the
// owned flags as each entry is read. On failure the state holds what was read so far.
std::optional<CatalogueError> readCatalogue(std::string_view bytes, const std::string& path, GameState& state);

// Opens the file at path and reads it as above.
std::optional<CatalogueError> loadCatalogueFile(const std::string& path, GameState& state);

} // namespace vostal
