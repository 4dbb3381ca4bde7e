/*
 * Fills the game catalogue and the opening play state in one pass, with Main calling every step.
 * Sound names come from the system's Media folder, weekday names and three part tables from
 * constants, and the rest from a text file beside the program. Only that last load can fail the
 * start; an empty system folder just leaves SoundCount at 0.
 */
#include "startup.h"

#include "game_clock.h"
#include "shop_rules.h"

#include <array>
#include <utility>

namespace vostal {

namespace {

constexpr std::array<const char*, 7> kWeekdayNames = {
    "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье",
};

template <typename Table, std::size_t N>
void fillBuiltIn(Table& table, const std::array<FixedPart, N>& parts)
{
    // A part list whose length differs from its table's count fails to compile, so the loop can
    // neither overrun the table nor leave slots unfilled.
    static_assert(N == Table::count);
    long index = Table::lower;
    for (const FixedPart& part : parts) {
        table[index].Name = part.name;
        table[index].Price = part.step.price;
        ++index;
    }
}

std::string withoutTrailingSeparators(std::string path)
{
    // The size test keeps a lone root: "/usr//" becomes "/usr", while "/" stays. An empty path
    // stays empty, which listSystemSounds tests for.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// Slots 0..SoundCount-1 get the names; the slot after the last name stays empty.
void listSystemSounds(GameCatalogue& catalogue, SystemAccess& system)
{
    const std::string folder = WindowsDir(system);
    if (folder.empty())
        return;
    std::string name = system.firstMatch(folder + "/Media/*.wav");
    catalogue.SoundFiles[catalogue.SoundCount] = name;
    while (!catalogue.SoundFiles[catalogue.SoundCount].empty()) {
        // Counting before the limit test means slot MaxSoundFiles is never written.
        ++catalogue.SoundCount;
        if (catalogue.SoundCount == GameCatalogue::MaxSoundFiles)
            break;
        catalogue.SoundFiles[catalogue.SoundCount] = system.nextMatch();
    }
}

} // namespace

std::string WindowsDir(const SystemAccess& system)
{
    return withoutTrailingSeparators(system.systemFolder());
}

std::string catalogueFilePath(const SystemAccess& system)
{
    return withoutTrailingSeparators(system.programFolder()) + "/Goods.txt";
}

std::optional<CatalogueError> Main(GameCatalogue& catalogue, PlayState& play, SystemAccess& system)
{
    play.TimeSpeed = kOpeningTimeSpeed;
    catalogue.SoundCount = 0;
    listSystemSounds(catalogue, system);

    for (long day = 1; day <= 7; ++day)
        catalogue.WeekdayNames[day] = kWeekdayNames[static_cast<std::size_t>(day - 1)];

    play.CaseLevel = 0;
    play.MotherboardIndex = 0;
    play.KeyboardLevel = 0;
    play.MouseLevel = 0;
    fillBuiltIn(catalogue.Cases, kCaseParts);
    fillBuiltIn(catalogue.Keyboards, kKeyboardParts);
    fillBuiltIn(catalogue.Mice, kMouseParts);

    // Nothing of a catalogue read now is owned yet.
    play.MonitorOwned = {};
    play.ProcessorOwned = {};
    play.MemoryOwned = {};
    play.HardDiskOwned = {};
    return loadCatalogueFile(catalogueFilePath(system), catalogue);
}

} // namespace vostal
