/*
 * Builds and recognises autosave names, picks which files in a folder listing may go, and decides
 * when a running game is due for a write. The functions work on names, times and game states
 * passed in and touch no file themselves. Names are parsed at fixed offsets, so isAutosaveName has
 * to accept a name before autosaveNewer may compare it. AutosaveTracker expects startSession
 * first, then due before a write, writing as it begins and failed if it doesn't succeed.
 */
#include "autosave_rules.h"

#include <algorithm>
#include <cstdio>

namespace vostal {

namespace {

constexpr std::string_view kPrefix = "autosave ";
constexpr std::string_view kExtension = kSavedGameExtension;
// "2026-12-16 23.42.07": the digits and the separators between them.
constexpr std::string_view kStampShape = "0000-00-00 00.00.00";

bool matchesStamp(std::string_view text)
{
    if (text.size() != kStampShape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A 0 in the shape stands for any digit; every other character must match exactly.
        // Calendar ranges are not checked.
        if (kStampShape[i] == '0' ? !digit : text[i] != kStampShape[i])
            return false;
    }
    return true;
}

// " (N)" with N from 2 on, no leading zero.
bool matchesAttempt(std::string_view text)
{
    if (text.empty())
        return true;
    if (text.size() < 4 || text.substr(0, 2) != " (" || text.back() != ')')
        return false;
    // Drops the leading " (" and the closing bracket: " (12)" has 5 characters, so 2 are taken
    // from position 2, giving "12".
    const std::string_view number = text.substr(2, text.size() - 3);
    // Four digits at most keeps std::stoi in attemptOf within int.
    if (number.size() > 4 || number.front() == '0')
        return false;
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // autosaveName adds no suffix for attempt 1, so " (1)" is not one of its names.
    return number != "1";
}

// The number after the stamp: 1 for none, " (N)" for N.
int attemptOf(std::string_view name)
{
    // Needs a name isAutosaveName accepted: removing more characters than the view holds is
    // undefined.
    name.remove_prefix(kPrefix.size() + kStampShape.size());
    name.remove_suffix(kExtension.size());
    return name.empty() ? 1 : std::stoi(std::string(name.substr(2, name.size() - 3)));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string autosaveName(const LocalTime& started, int attempt)
{
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d.%02d.%02d", started.year, started.month, started.day,
                  started.hour, started.minute, started.second);
    std::string name = std::string(kPrefix) + stamp;
    if (attempt > 1)
        name += " (" + std::to_string(attempt) + ")";
    return name + std::string(kExtension);
}

bool isAutosaveName(std::string_view name)
{
    // Checked first, so the cuts below stay in bounds and prefix and extension cannot overlap.
    if (name.size() < kPrefix.size() + kStampShape.size() + kExtension.size())
        return false;
    if (name.substr(0, kPrefix.size()) != kPrefix || name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kExtension.size());
    return matchesStamp(name.substr(0, kStampShape.size())) && matchesAttempt(name.substr(kStampShape.size()));
}

bool autosaveNewer(std::string_view a, std::string_view b)
{
    // The stamp's digits run from the year down to the second: as text they sort as times do.
    const std::string_view stampA = a.substr(kPrefix.size(), kStampShape.size());
    const std::string_view stampB = b.substr(kPrefix.size(), kStampShape.size());
    if (stampA != stampB)
        return stampA > stampB;
    // Compared as numbers, since as text " (10)" would sort before " (2)".
    return attemptOf(a) > attemptOf(b);
}

std::vector<std::string> autosavesToDelete(const std::vector<FolderFile>& files, std::string_view current,
                                           std::size_t keep)
{
    std::vector<const FolderFile*> others;
    bool currentThere = false;
    for (const FolderFile& file : files) {
        if (file.name == current)
            currentThere = true;
        else if (isAutosaveName(file.name))
            others.push_back(&file);
    }
    // The current file holds one of the places.
    const std::size_t othersKept = keep > std::size_t(currentThere) ? keep - std::size_t(currentThere) : 0;
    // Newest first, so everything from index othersKept on is surplus. With keep 10, the current
    // file listed and 12 others, 9 stay and indices 9 to 11 are deleted unless held. A held file
    // among the first 9 still uses up a place.
    std::sort(others.begin(), others.end(),
              [](const FolderFile* a, const FolderFile* b) { return autosaveNewer(a->name, b->name); });
    std::vector<std::string> doomed;
    for (std::size_t i = othersKept; i < others.size(); ++i)
        if (!others[i]->held)
            doomed.push_back(others[i]->name);
    return doomed;
}

bool isTemporaryName(std::string_view name)
{
    const std::string_view prefix = kTemporaryTemplate.substr(0, kTemporaryTemplate.find('X'));
    if (name.size() != kTemporaryTemplate.size() || !startsWith(name, prefix))
        return false;
    // mkostemp's letters and digits.
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::vector<std::string> staleTemporaries(const std::vector<FolderFile>& files, int64_t nowNs)
{
    std::vector<std::string> stale;
    // A file dated in the future gives a negative age and stays.
    for (const FolderFile& file : files)
        if (isTemporaryName(file.name) && !file.held && nowNs - file.modifiedNs > kStaleTemporaryNs)
            stale.push_back(file.name);
    return stale;
}

std::string dataHomeFolder(std::string_view xdgDataHome, std::string_view home, std::string_view accountHome)
{
    if (startsWith(xdgDataHome, "/"))
        return std::string(xdgDataHome);
    std::string folder(startsWith(home, "/") ? home : accountHome);
    // Stops at one character so that "/" survives; the return then turns it into an empty string,
    // which avoids "//.local/share".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return (folder == "/" ? std::string() : folder) + "/.local/share";
}

GameChange compareGames(const PlayState& before, const PlayState& after)
{
    // With the clocks made equal, any difference left is play.
    PlayState sameClock = after;
    sameClock.Time = before.Time;
    if (!(sameClock == before))
        return GameChange::Play;
    return before.Time == after.Time ? GameChange::None : GameChange::TimeOnly;
}

void AutosaveTracker::startSession(const PlayState& game, int64_t nowMs)
{
    start_ = game;
    written_.reset();
    // Counts as a try, so the first tick can write only a full interval after the start.
    lastTryMs_ = nowMs;
    play_ = false;
}

bool AutosaveTracker::due(const PlayState& game, int64_t nowMs, AutosaveOccasion occasion)
{
    if (occasion == AutosaveOccasion::Tick && !intervalPassed(nowMs))
        return false;
    // Latches: undoing the change later doesn't clear it before the next startSession.
    if (!play_ && compareGames(start_, game) == GameChange::Play)
        play_ = true;
    if (!play_)
        return false;
    // No write recorded, or one that failed, means the game is unsaved.
    return !written_ || compareGames(*written_, game) != GameChange::None;
}

void AutosaveTracker::writing(const PlayState& game, int64_t nowMs)
{
    // Recorded before the outcome is known, so an unchanged game is not due again meanwhile.
    written_ = game;
    lastTryMs_ = nowMs;
}

void AutosaveTracker::failed()
{
    // lastTryMs_ stays, which makes ticks wait out the interval instead of retrying at once.
    written_.reset();
}

} // namespace vostal
