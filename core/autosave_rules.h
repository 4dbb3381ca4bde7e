#pragma once

// The rules of the autosave: what a session's file is called, which files the
// saves folder keeps, and when a running game has something worth writing.

#include "saved_game.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostal {

// Real time between two writes of a game that keeps changing: what a crash, a
// kill or a power cut can lose at most. A player's own change is written at once.
inline constexpr int64_t kAutosaveIntervalMs = 30'000;
// The sessions whose autosaves the saves folder keeps, the newest by last write.
inline constexpr std::size_t kAutosavesKept = 10;

// A moment of the wall clock, in the player's time zone.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The file of a session that started writing at that moment: "autosave
// 2026-12-16 23.42.07.vostal"; attempt 2 and on, for a name another session took
// in the same second, add " (2)" and so on before the extension.
std::string autosaveName(const LocalTime& started, int attempt = 1);

// Whether a file name is one autosaveName makes. Nothing else in the folder (the
// player's own saves, the single autosave.vostal of earlier versions) is an
// autosave, so nothing else is ever deleted.
bool isAutosaveName(std::string_view name);

struct FolderFile {
    std::string name;
    int64_t modifiedNs = 0; // last write, nanoseconds since the epoch
};

// Once the session's file `current` is whole on disk: the autosaves to delete so
// that `keep` remain, the newest by last write (a tie goes to the later name).
// `current` always stays, as does every file that is not an autosave.
std::vector<std::string> autosavesToDelete(const std::vector<FolderFile>& files, std::string_view current,
                                           std::size_t keep = kAutosavesKept);

// How two games differ: not at all, in the clock alone, or in something the
// player did (money, possessions, the speed).
enum class GameChange { None, TimeOnly, Play };
GameChange compareGames(const PlayState& before, const PlayState& after);

// Why the autosave is asked whether to write.
enum class AutosaveOccasion {
    PlayerAction, // the player just changed something on purpose: write at once
    Tick,         // the clock ran: write when the interval has passed
    Exit,         // the program ends: write whatever is unsaved
};

// When a session's autosave is written. A session is a run of the game from its
// start, a load or a new game. A session whose clock alone ran has nothing a
// player would miss and writes nothing, so starting and closing the game never
// pushes an evening out of the folder; once the player did something, every
// change (the clock's too) is written, at once or at the interval.
class AutosaveTracker {
public:
    explicit AutosaveTracker(int64_t intervalMs = kAutosaveIntervalMs) : intervalMs_(intervalMs) {}

    // startedByPlayer: a load or a new game, written at once; false for the
    // program's own start.
    void startSession(const PlayState& game, int64_t nowMs, bool startedByPlayer);
    bool due(const PlayState& game, int64_t nowMs, AutosaveOccasion occasion);
    // Whether a tick now could write at all; cheap, so the clock's every tick
    // can ask before the game is taken to compare.
    bool intervalPassed(int64_t nowMs) const { return nowMs - lastTryMs_ >= intervalMs_; }
    // A write of game is under way.
    void writing(const PlayState& game, int64_t nowMs);
    // That write failed: the game counts as unsaved, and the next try waits for
    // the interval (or the player's next change).
    void failed();
    bool hasPlay() const { return play_; }

private:
    int64_t intervalMs_;
    PlayState start_;
    std::optional<PlayState> written_;
    int64_t lastTryMs_ = 0;
    bool play_ = false;
};

} // namespace vostal
