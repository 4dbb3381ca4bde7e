#pragma once

// The rules of the autosave: what a session's file is called, which files the
// saves folder keeps, and when a running game has something worth writing.

#include "local_time.h"
#include "saved_game.h"

#include <algorithm>
#include <array>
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
// The sessions whose autosaves the saves folder keeps, the newest by the time in
// their names; a file another running copy of the game still holds comes on top.
inline constexpr std::size_t kAutosavesKept = 10;
// A temporary file of a write this old is left from a write that never ended.
inline constexpr int64_t kStaleTemporaryNs = 60'000'000'000;

// The file of a session that started writing at that moment: "autosave
// 2026-12-16 23.42.07.vostal"; attempt 2 and on, for a name another session took
// in the same second, add " (2)" and so on before the extension.
std::string autosaveName(const LocalTime& started, int attempt = 1);

// Whether a file name is one autosaveName makes. Nothing else in the folder (the
// player's own saves, the single autosave.vostal of earlier versions) is an
// autosave, so nothing else is ever deleted.
bool isAutosaveName(std::string_view name);

// Whether autosave `a` is of a later session than `b`: by the date and time in
// the names, then by the number a second session of the same second got. The
// names, not the files' last writes: a copy, a backup put back or a clock that
// stood in the past changes those, and a long session's file would outrank the
// evenings after it.
bool autosaveNewer(std::string_view a, std::string_view b);

struct FolderFile {
    std::string name;
    int64_t modifiedNs = 0; // last write, nanoseconds since the epoch
    // A running copy of the game still writes it, or has it open as its game.
    bool held = false;
};

// Once the session's file `current` is whole on disk: the autosaves to delete so
// that the `keep` newest sessions remain, `current` among them. A file held by a
// running game is never deleted, however old: it is some copy's evening under
// way. Files that are not autosaves are never counted nor deleted.
std::vector<std::string> autosavesToDelete(const std::vector<FolderFile>& files, std::string_view current,
                                           std::size_t keep = kAutosavesKept);

// The name a write's temporary file is made from (mkostemp fills in the X's),
// the saves' extension and six X's, ".vostal.XXXXXX": short, so a save named up
// to the file system's limit still has room for it.
inline constexpr auto kTemporaryTemplateText = [] {
    constexpr std::string_view letters = ".XXXXXX";
    std::array<char, kSavedGameExtension.size() + letters.size()> text{};
    std::copy(letters.begin(), letters.end(),
              std::copy(kSavedGameExtension.begin(), kSavedGameExtension.end(), text.begin()));
    return text;
}();
inline constexpr std::string_view kTemporaryTemplate{kTemporaryTemplateText.data(), kTemporaryTemplateText.size()};
bool isTemporaryName(std::string_view name);
// The game's own temporary files in the folder left by a write that never ended
// (a kill, a power cut): older than a minute by the wall clock, not held by a
// write under way.
std::vector<std::string> staleTemporaries(const std::vector<FolderFile>& files, int64_t nowNs);

// The folder of a user's data: XDG_DATA_HOME when it is an absolute path (a
// relative one is ignored, as the XDG rules say), else ~/.local/share with the
// home from HOME when that is absolute, else the account's home (getpwuid).
std::string dataHomeFolder(std::string_view xdgDataHome, std::string_view home, std::string_view accountHome);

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
// start, a load or a new game. It writes only once its play differs from the
// game it began with, which is on disk already (a loaded file) or a new game
// anyone can start again: a session whose clock alone ran has nothing a player
// would miss and writes nothing, so starting, opening a file and closing never
// push an evening out of the folder. Once the player did something, every change
// (the clock's too) is written, at once or at the interval.
class AutosaveTracker {
public:
    explicit AutosaveTracker(int64_t intervalMs = kAutosaveIntervalMs) : intervalMs_(intervalMs) {}

    void startSession(const PlayState& game, int64_t nowMs);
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
    // Whether game holds play beyond the one the session began with.
    bool playSince(const PlayState& game) const { return play_ || compareGames(start_, game) == GameChange::Play; }

private:
    int64_t intervalMs_;
    PlayState start_;
    std::optional<PlayState> written_;
    int64_t lastTryMs_ = 0;
    bool play_ = false;
};

} // namespace vostal
