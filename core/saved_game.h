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

// Everything play changes, and nothing else: the catalogues, the sound list and
// the windows' own state are not part of a game.
struct SavedGame {
    int32_t Money = 0;
    GameTime Time;
    uint8_t TimeSpeed = 0;
    BoundedArray<bool, 0, 12> MonitorOwned;
    BoundedArray<bool, 0, 76> ProcessorOwned;
    BoundedArray<bool, 0, 24> MemoryOwned;
    BoundedArray<bool, 0, 11> HardDiskOwned;
    uint8_t MotherboardIndex = 0;
    uint8_t CaseLevel = 0;
    bool FloppyOwned = false;
    uint8_t KeyboardLevel = 0;
    uint8_t MouseLevel = 0;
    bool ScsiOwned = false;

    bool operator==(const SavedGame& other) const;
};

SavedGame takeSavedGame(const GameState& state);
void applySavedGame(const SavedGame& game, GameState& state);

// What a fresh start shows once the main window has run its first tick.
SavedGame newGame();

// Why a save was refused. line is 0 when the fault is the file as a whole.
struct SavedGameError {
    std::string path;
    int line = 0;
    std::string problem;

    // The Russian text shown to the player.
    std::string message() const;
};

// The save as UTF-8 text: the header line, then one "Key=Value" a line.
std::string writeSavedGame(const SavedGame& game, const GameState& catalogue);

// Reads a save from its bytes. Owned entries are checked against the names in
// catalogue; nothing is changed on refusal, since the caller applies the result.
std::variant<SavedGame, SavedGameError> readSavedGame(std::string_view bytes, const std::string& path,
                                                      const GameState& catalogue);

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
std::variant<SavedGame, SavedGameError> readSavedGameFile(const SavedGameFile& file, const std::string& path,
                                                          const GameState& catalogue);

// Opens the file at path and reads it as above; a file over kSavedGameMaxBytes
// is refused before it is read.
std::variant<SavedGame, SavedGameError> loadSavedGameFile(const std::string& path, const GameState& catalogue);

} // namespace vostal
