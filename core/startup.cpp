#include "startup.h"

#include "game_clock.h"

#include <array>
#include <utility>

namespace vostal {

namespace {

constexpr std::array<const char*, 7> kWeekdayNames = {
    "Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье",
};

using PricedName = std::pair<const char*, int32_t>;

constexpr std::array<PricedName, 4> kCases = {{
    {"Корпус AT", 18},
    {"Корпус ATX", 22},
    {"Корпус ATX 2.03", 35},
    {"Корпус Full Tower", 70},
}};

constexpr std::array<PricedName, 3> kKeyboards = {{
    {"Клавиатура стандартная б/у", 2},
    {"Клавиатура Turbo Plus", 5},
    {"Беспроводная клавиатура", 36},
}};

constexpr std::array<PricedName, 4> kMice = {{
    {"Key Mouse", 3},
    {"Genius NetScroll+", 4},
    {"Genius NetScroll Optical", 5},
    {"Genius NetScroll Wireless", 10},
}};

template <typename Table, std::size_t N>
void fillBuiltIn(Table& table, const std::array<PricedName, N>& entries)
{
    static_assert(N == Table::count);
    long index = Table::lower;
    for (const auto& [name, price] : entries) {
        table[index].Name = name;
        table[index].Price = price;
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
    fillBuiltIn(state.Cases, kCases);
    fillBuiltIn(state.Keyboards, kKeyboards);
    fillBuiltIn(state.Mice, kMice);

    return loadCatalogueFile(catalogueFilePath(system), state);
}

} // namespace vostal
