#include "startup.h"

#include "shop_rules.h"
#include "game_clock.h"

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
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// Slots 0..SoundCount-1 get the names; the slot after the last name stays empty.
void listSystemSounds(GameState& state, SystemAccess& system)
{
    const std::string folder = WindowsDir(system);
    if (folder.empty())
        return;
    std::string name = system.firstMatch(folder + "/Media/*.wav");
    state.SoundFiles[state.SoundCount] = name;
    while (!state.SoundFiles[state.SoundCount].empty()) {
        ++state.SoundCount;
        if (state.SoundCount == GameState::MaxSoundFiles)
            break;
        state.SoundFiles[state.SoundCount] = system.nextMatch();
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

std::optional<CatalogueError> Main(GameState& state, SystemAccess& system)
{
    state.TimeSpeed = kOpeningTimeSpeed;
    state.SoundCount = 0;
    listSystemSounds(state, system);

    for (long day = 1; day <= 7; ++day)
        state.WeekdayNames[day] = kWeekdayNames[static_cast<std::size_t>(day - 1)];

    state.CaseLevel = 0;
    state.MotherboardIndex = 0;
    state.KeyboardLevel = 0;
    state.MouseLevel = 0;
    fillBuiltIn(state.Cases, kCaseParts);
    fillBuiltIn(state.Keyboards, kKeyboardParts);
    fillBuiltIn(state.Mice, kMouseParts);

    return loadCatalogueFile(catalogueFilePath(system), state);
}

} // namespace vostal
