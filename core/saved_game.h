#pragma once

#include "game_state.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vostal {

// The first line of a save is this text, a blank and the format's version.
inline constexpr std::string_view kSavedGameHeader = "Vostal saved game, version";
inline constexpr int kSavedGameVersion = 1;
// A full game is a few kilobytes; anything larger is refused before it is read.
inline constexpr std::size_t kSavedGameMaxBytes = 64 * 1024;
// The limit as the player reads it in a message: "64 КиБ".
std::string savedGameMaxSizeText();
// The saves' file name extension, with its dot: "вечер.vostal".
inline constexpr std::string_view kSavedGameExtension = ".vostal";

// A saved game is the play (PlayState) written and read whole; the catalogue
// only lends the names that stand beside the owned entries.

// Why a save was refused. line is 0 when the fault is the file as a whole.
struct SavedGameError {
    std::string path;
    int line = 0;
    std::string problem;

    // The Russian text shown to the player.
    std::string message() const;
};

// The save as UTF-8 text: the header line, then one "Key=Value" a line. Owned
// entries and the motherboard are written with their names in catalogue.
std::string writeSavedGame(const PlayState& game, const GameCatalogue& catalogue);

// Reads a save from its bytes. Owned entries are checked against the names in
// catalogue; nothing is changed on refusal, since the caller applies the result.
std::variant<PlayState, SavedGameError> readSavedGame(std::string_view bytes, const std::string& path,
                                                      const GameCatalogue& catalogue);

// What looking at a save's file found, however it was read: the system's error
// number (0 when none), what the path is, its size and its bytes (at most one
// past kSavedGameMaxBytes; a larger file is not read).
struct SavedGameFile {
    enum class Kind { Regular, Folder, Other, Missing };
    int error = 0;
    Kind kind = Kind::Regular;
    std::uintmax_t size = 0;
    std::string bytes;
};

// The game in the file, or why it is refused, in the player's words.
std::variant<PlayState, SavedGameError> readSavedGameFile(const SavedGameFile& file, const std::string& path,
                                                          const GameCatalogue& catalogue);

} // namespace vostal
