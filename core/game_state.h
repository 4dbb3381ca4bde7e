#pragma once

#include "bounded_array.h"

#include <cstdint>
#include <span>
#include <string>

namespace vostal {

// One entry of a catalogue or of a built-in upgrade list. A table fills only
// some fields; the rest stay empty or zero.
struct GoodsItem {
    std::string Name;
    std::string Info;
    std::string Info2;
    std::string Info3;
    int32_t Price = 0;
    double Chance = 0.0;
    uint8_t MinYear = 0;
};

// The game clock. GameYear counts years after 2000; GameWeekday 1 is Monday.
struct GameTime {
    uint8_t GameYear = 0;
    uint8_t GameMonth = 0;
    uint8_t GameDay = 0;
    uint8_t GameHour = 0;
    uint8_t GameMinute = 0;
    uint8_t GameWeekday = 0;

    bool operator==(const GameTime&) const = default;
};

// What start-up reads once and nothing changes afterwards: the catalogues, the
// calendar's names, the built-in upgrade lists, the SCSI controller and the sound
// list. Windows and rules take it as const.
struct GameCatalogue {
    BoundedArray<std::string, 1, 7> WeekdayNames;
    BoundedArray<std::string, 1, 12> MonthNames;

    BoundedArray<GoodsItem, 0, 12> Monitors;
    BoundedArray<GoodsItem, 0, 76> Processors;
    BoundedArray<GoodsItem, 0, 24> MemoryModules;
    BoundedArray<GoodsItem, 0, 11> HardDisks;
    BoundedArray<GoodsItem, 1, 17> Motherboards;

    BoundedArray<GoodsItem, 1, 4> Cases;
    BoundedArray<GoodsItem, 1, 3> Keyboards;
    BoundedArray<GoodsItem, 1, 4> Mice;

    // Info is the controller's name in captions, Info2 its description.
    GoodsItem ScsiController;
    const std::string& ScsiName() const { return ScsiController.Info; }
    const std::string& ScsiInfo() const { return ScsiController.Info2; }
    int32_t ScsiPrice() const { return ScsiController.Price; }

    static constexpr int MaxSoundFiles = 128;
    BoundedArray<std::string, 0, MaxSoundFiles> SoundFiles;
    uint8_t SoundCount = 0;
};

// What play changes: the money, the clock and its speed, what the player owns.
// A fresh value is the zeroed state a run starts from. A saved game is this
// value, written and read whole.
struct PlayState {
    int32_t Money = 0;
    GameTime Time;
    uint8_t TimeSpeed = 0;

    BoundedArray<bool, 0, 12> MonitorOwned;
    BoundedArray<bool, 0, 76> ProcessorOwned;
    BoundedArray<bool, 0, 24> MemoryOwned;
    BoundedArray<bool, 0, 11> HardDiskOwned;
    uint8_t MotherboardIndex = 0;
    uint8_t CaseLevel = 0;
    uint8_t KeyboardLevel = 0;
    uint8_t MouseLevel = 0;
    bool FloppyOwned = false;
    bool ScsiOwned = false;

    bool operator==(const PlayState&) const = default;
};

// Where one kind of goods stands in the two values: its catalogue, and the
// player's owned flag of each entry. The shop's categories and the saved game's
// owned lists both reach the goods through these.
struct CategoryGoods {
    std::span<const GoodsItem> (*catalogue)(const GameCatalogue&);
    std::span<const bool> (*owned)(const PlayState&);
    std::span<bool> (*ownedToChange)(PlayState&);
};

template <auto Catalogue, auto Owned>
inline constexpr CategoryGoods kGoodsIn = {
    [](const GameCatalogue& catalogue) {
        return std::span<const GoodsItem>((catalogue.*Catalogue).begin(), (catalogue.*Catalogue).end());
    },
    [](const PlayState& play) { return std::span<const bool>((play.*Owned).begin(), (play.*Owned).end()); },
    [](PlayState& play) { return std::span<bool>((play.*Owned).begin(), (play.*Owned).end()); },
};

inline constexpr const CategoryGoods& kMonitorGoods = kGoodsIn<&GameCatalogue::Monitors, &PlayState::MonitorOwned>;
inline constexpr const CategoryGoods& kProcessorGoods =
    kGoodsIn<&GameCatalogue::Processors, &PlayState::ProcessorOwned>;
inline constexpr const CategoryGoods& kMemoryGoods = kGoodsIn<&GameCatalogue::MemoryModules, &PlayState::MemoryOwned>;
inline constexpr const CategoryGoods& kHardDiskGoods = kGoodsIn<&GameCatalogue::HardDisks, &PlayState::HardDiskOwned>;

} // namespace vostal
