#include "startup.h"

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

// Adds the .wav files of the folder to the sounds, each as prefix + its name, in the
// listing's order, while there is room; the listing is not asked past the last room.
void appendSounds(GameCatalogue& catalogue, SystemAccess& system, const std::string& folder,
                  const std::string& prefix)
{
    if (catalogue.SoundCount == GameCatalogue::MaxSoundFiles)
        return;
    for (std::string name = system.firstMatch(folder + "/*.wav"); !name.empty(); name = system.nextMatch()) {
        catalogue.SoundFiles[catalogue.SoundCount] = prefix + name;
        ++catalogue.SoundCount;
        if (catalogue.SoundCount == GameCatalogue::MaxSoundFiles)
            break;
    }
}

// Slots 0..SoundCount-1 get the sounds: the system's by bare name, then the player's
// own by their full path; the slot after the last stays empty.
void listSounds(GameCatalogue& catalogue, SystemAccess& system)
{
    const std::string systemFolder = WindowsDir(system);
    const std::string systemMedia = systemFolder.empty() ? std::string() : systemFolder + "/Media";
    if (!systemMedia.empty())
        appendSounds(catalogue, system, systemMedia, std::string());
    const std::string own = withoutTrailingSeparators(system.playerSoundFolder());
    if (!own.empty() && own != systemMedia)
        appendSounds(catalogue, system, own, own + "/");
    catalogue.SoundFiles[catalogue.SoundCount].clear();
}

} // namespace

std::string WindowsDir(const SystemAccess& system)
{
    return withoutTrailingSeparators(system.systemFolder());
}

std::string playerMediaFolder(const std::string& xdgDataHome, const std::string& home)
{
    std::string base;
    if (xdgDataHome.starts_with('/'))
        base = xdgDataHome;
    else if (home.starts_with('/'))
        base = withoutTrailingSeparators(home) + "/.local/share";
    else
        return {};
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/vostal/Media";
}

std::string catalogueFilePath(const SystemAccess& system)
{
    return withoutTrailingSeparators(system.programFolder()) + "/Goods.txt";
}

std::optional<CatalogueError> Main(GameCatalogue& catalogue, SystemAccess& system)
{
    catalogue.SoundCount = 0;
    listSounds(catalogue, system);

    for (long day = 1; day <= 7; ++day)
        catalogue.WeekdayNames[day] = kWeekdayNames[static_cast<std::size_t>(day - 1)];

    fillBuiltIn(catalogue.Cases, kCaseParts);
    fillBuiltIn(catalogue.Keyboards, kKeyboardParts);
    fillBuiltIn(catalogue.Mice, kMouseParts);
    return loadCatalogueFile(catalogueFilePath(system), catalogue);
}

} // namespace vostal
