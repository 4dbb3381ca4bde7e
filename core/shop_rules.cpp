#include "shop_rules.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace vostal {

namespace {

// Calls f with the catalogue and owned flags of a category.
template <typename State, typename F>
decltype(auto) withCategory(State& state, int category, F&& f)
{
    switch (category) {
    case 0: return f(state.Monitors, state.MonitorOwned);
    case 1: return f(state.Processors, state.ProcessorOwned);
    case 2: return f(state.MemoryModules, state.MemoryOwned);
    case 3: return f(state.HardDisks, state.HardDiskOwned);
    }
    throw std::out_of_range("no catalogue for shop category " + std::to_string(category));
}

void setOwned(GameState& state, int category, long index, bool owned)
{
    withCategory(state, category, [&](auto&, auto& flags) { flags[index] = owned; });
}

std::string amountText(long long amount)
{
    return std::to_string(amount);
}

// Money stays a 32-bit amount whatever a catalogue's prices add up to.
int32_t clampedMoney(int64_t amount)
{
    if (amount > INT32_MAX)
        return INT32_MAX;
    if (amount < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(amount);
}

// Spends an amount if Money covers it.
bool charge(GameState& state, int32_t amount)
{
    if (state.Money < amount)
        return false;
    state.Money = clampedMoney(int64_t{state.Money} - amount);
    return true;
}

void credit(GameState& state, int32_t amount)
{
    state.Money = clampedMoney(int64_t{state.Money} + amount);
}

} // namespace

const GoodsItem& catalogueEntry(const GameState& state, int category, long index)
{
    return withCategory(state, category,
                        [&](const auto& items, const auto&) -> const GoodsItem& { return items[index]; });
}

long catalogueSize(int category)
{
    switch (category) {
    case 0: return static_cast<long>(decltype(GameState::Monitors)::count);
    case 1: return static_cast<long>(decltype(GameState::Processors)::count);
    case 2: return static_cast<long>(decltype(GameState::MemoryModules)::count);
    case 3: return static_cast<long>(decltype(GameState::HardDisks)::count);
    }
    return 0;
}

bool isOwned(const GameState& state, int category, long index)
{
    return withCategory(state, category, [&](const auto&, const auto& flags) { return bool(flags[index]); });
}

ShopStock drawRestock(const GameState& state, RandomSource& random)
{
    random.reseedFromTimeOfDay();
    ShopStock stock;
    for (int k = 0; k < kCatalogueCategories; ++k) {
        for (long i = 0; i < catalogueSize(k); ++i) {
            if (isOwned(state, k, i)) {
                stock[std::size_t(k)].owned.push_back(i);
                continue;
            }
            const float draw = random.nextUniform();
            const GoodsItem& entry = catalogueEntry(state, k, i);
            if (static_cast<float>(entry.Chance) > draw && state.Time.GameYear >= entry.MinYear)
                stock[std::size_t(k)].offered.push_back(i);
        }
    }
    return stock;
}

int32_t salePrice(long index, int32_t price)
{
    return index == 0 ? price : scsiSalePrice(price);
}

int32_t scsiSalePrice(int32_t price)
{
    // In 64 bits: nine times a large price does not fit 32.
    return static_cast<int32_t>(int64_t{price} * 9 / 10);
}

double captionAmount(const std::string& caption)
{
    const std::size_t dollar = caption.find('$');
    std::size_t at = dollar == std::string::npos ? 0 : dollar + 1;
    while (at < caption.size() && (caption[at] == ' ' || caption[at] == '\t'))
        ++at;
    std::string number;
    if (at < caption.size() && (caption[at] == '-' || caption[at] == '+'))
        number += caption[at++];
    bool digits = false;
    while (at < caption.size() && std::isdigit(static_cast<unsigned char>(caption[at]))) {
        number += caption[at++];
        digits = true;
    }
    if (at < caption.size() && caption[at] == '.') {
        number += caption[at++];
        while (at < caption.size() && std::isdigit(static_cast<unsigned char>(caption[at]))) {
            number += caption[at++];
            digits = true;
        }
    }
    // strtod, unlike stod, answers an endless run of digits with infinity.
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

std::string componentBuyCaption(int32_t price)
{
    return "Купить за $" + amountText(price);
}

std::string componentSellCaption(int32_t amount)
{
    return "Продать за $" + amountText(amount);
}

std::string scsiCaption(const GameState& state)
{
    if (state.ScsiOwned)
        return "Продать " + state.ScsiName() + " за $" + amountText(scsiSalePrice(state.ScsiPrice()));
    return "Купить " + state.ScsiName() + " за $" + amountText(state.ScsiPrice());
}

std::string motherboardCaption(const GameState& state, long board)
{
    const int32_t price = state.Motherboards[board].Price;
    if (state.MotherboardIndex == 0)
        return componentBuyCaption(price);
    const int32_t owned = state.Motherboards[state.MotherboardIndex].Price;
    if (price > owned)
        return "Апгрейд за $" + amountText(motherboardCharge(state, board));
    return "Обмен";
}

int32_t motherboardCharge(const GameState& state, long board)
{
    const int32_t price = state.Motherboards[board].Price;
    if (state.MotherboardIndex == 0)
        return price;
    const int32_t owned = state.Motherboards[state.MotherboardIndex].Price;
    if (price > owned) {
        const int64_t difference = int64_t{price} - owned;
        return difference > INT32_MAX ? INT32_MAX : static_cast<int32_t>(difference);
    }
    return 0; // an exchange
}

std::string motherboardDescription(const GoodsItem& board)
{
    return board.Info + "\r\n" + board.Info2 + "\r\n" + board.Info3;
}

std::string motherboardSentence(const GameState& state)
{
    if (state.MotherboardIndex != 0)
        return "У вас материнская плата " + state.Motherboards[state.MotherboardIndex].Name + ".";
    if (state.Money >= 10)
        return "Сейчас у вас нет материнской платы, но вы можете купить её:";
    return "У вас нет материнской платы и вы не можете купить её.";
}

std::string fixedStepCaption(const FixedStep& step)
{
    return std::string(step.offer) + " за $" + amountText(step.price);
}

const std::array<std::string, kCaseSteps> kCaseCaptions = {
    fixedStepCaption(kCaseParts[0].step), fixedStepCaption(kCaseParts[1].step), fixedStepCaption(kCaseParts[2].step),
    fixedStepCaption(kCaseParts[3].step), "У вас уже есть корпус Full Tower",
};

const std::array<std::string, 2> kFloppyCaptions = {
    fixedStepCaption(kFloppyPurchase),
    fixedStepCaption(kFloppySale),
};

const std::array<std::string, 6> kKeyboardCaptions = {
    fixedStepCaption(kKeyboardParts[0].step), fixedStepCaption(kKeyboardParts[1].step),
    fixedStepCaption(kKeyboardParts[2].step), fixedStepCaption(kMicrophoneSteps[0]),
    fixedStepCaption(kMicrophoneSteps[1]),    fixedStepCaption(kMicrophoneSteps[2]),
};

const std::array<std::string, 8> kMouseCaptions = {
    fixedStepCaption(kMouseParts[0].step), fixedStepCaption(kMouseParts[1].step), fixedStepCaption(kMouseParts[2].step),
    fixedStepCaption(kMouseParts[3].step), fixedStepCaption(kMouseParts[3].step), fixedStepCaption(kMouseParts[2].step),
    fixedStepCaption(kMouseParts[1].step), fixedStepCaption(kMouseParts[0].step),
};

int caseButtonSeen(const GameState& state)
{
    return state.CaseLevel < kCaseSteps ? state.CaseLevel : kCaseSteps - 1;
}

int floppyButtonSeen(const GameState& state)
{
    return state.FloppyOwned ? 1 : 0;
}

// A complete path keeps showing its last step's button.
int keyboardButtonSeen(const GameState& state)
{
    return state.KeyboardLevel < kKeyboardSteps ? state.KeyboardLevel : kKeyboardSteps - 1;
}

int mouseButtonSeen(const GameState& state)
{
    return state.MouseLevel < kMouseSteps ? state.MouseLevel : kMouseSteps - 1;
}

std::string caseStatusRow(const GameState& state)
{
    if (state.CaseLevel == 0 || !state.Cases.contains(state.CaseLevel))
        return "Нет корпуса";
    return state.Cases[state.CaseLevel].Name;
}

std::string floppyStatusRow(const GameState& state)
{
    return state.FloppyOwned ? "FDD Sony" : "Нет FDD";
}

std::vector<std::string> inputDeviceRows(const GameState& state)
{
    std::vector<std::string> rows;
    if (state.KeyboardLevel > 0 && state.Keyboards.contains(state.KeyboardLevel))
        rows.push_back(state.Keyboards[state.KeyboardLevel].Name);
    if (state.MouseLevel > 0 && state.Mice.contains(state.MouseLevel))
        rows.push_back("Мышь " + state.Mice[state.MouseLevel].Name);
    return rows;
}

namespace {

template <typename Items>
std::optional<int32_t> nextPrice(const Items& items, uint8_t level)
{
    const long next = long{level} + 1;
    if (!Items::contains(next))
        return std::nullopt;
    return items[next].Price;
}

} // namespace

std::optional<int32_t> nextCasePrice(const GameState& state)
{
    return nextPrice(state.Cases, state.CaseLevel);
}

std::optional<int32_t> nextKeyboardPrice(const GameState& state)
{
    return nextPrice(state.Keyboards, state.KeyboardLevel);
}

std::optional<int32_t> nextMousePrice(const GameState& state)
{
    return nextPrice(state.Mice, state.MouseLevel);
}

bool buyComponent(GameState& state, int category, long index)
{
    if (!charge(state, catalogueEntry(state, category, index).Price))
        return false;
    setOwned(state, category, index, true);
    return true;
}

void sellComponent(GameState& state, int category, long index)
{
    credit(state, salePrice(index, catalogueEntry(state, category, index).Price));
    setOwned(state, category, index, false);
}

bool takeMotherboard(GameState& state, long board)
{
    if (!charge(state, motherboardCharge(state, board)))
        return false;
    state.MotherboardIndex = static_cast<uint8_t>(board);
    return true;
}

bool buyNextCase(GameState& state)
{
    const auto price = nextCasePrice(state);
    if (!price || !charge(state, *price))
        return false;
    ++state.CaseLevel;
    return true;
}

bool buyFloppy(GameState& state)
{
    if (state.FloppyOwned || !charge(state, kFloppyPrice))
        return false;
    state.FloppyOwned = true;
    return true;
}

bool sellFloppy(GameState& state)
{
    if (!state.FloppyOwned)
        return false;
    credit(state, kFloppySalePrice);
    state.FloppyOwned = false;
    return true;
}

bool buyNextKeyboard(GameState& state)
{
    const auto price = nextKeyboardPrice(state);
    if (!price || !charge(state, *price))
        return false;
    ++state.KeyboardLevel;
    return true;
}

bool buyNextMouse(GameState& state)
{
    const auto price = nextMousePrice(state);
    if (!price || !charge(state, *price))
        return false;
    ++state.MouseLevel;
    return true;
}

bool pressScsi(GameState& state)
{
    if (state.ScsiOwned) {
        credit(state, scsiSalePrice(state.ScsiPrice()));
        state.ScsiOwned = false;
        return true;
    }
    if (!charge(state, state.ScsiPrice()))
        return false;
    state.ScsiOwned = true;
    return true;
}

} // namespace vostal
