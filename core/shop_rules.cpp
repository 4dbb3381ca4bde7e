/*
 * Carries out the shop's trades on a PlayState and supplies the captions, prices and texts that go
 * with them. Goods come in two main forms: catalogue entries, reached by category and a checked
 * index, and fixed paths, whose parts are bought in order and counted by a level. The motherboard
 * and the SCSI controller have rules of their own. Money changes only through charge and credit,
 * and a purchase pays before it records what was bought, so a refused one leaves the play as it
 * was.
 */
#include "shop_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace vostal {

namespace {

// The category's goods, for a category the shop has; an entry's index checked
// against its catalogue, as a bounded array would.
const CategoryGoods* goodsOf(int category)
{
    if (category < 0 || category >= kShopCategoryCount)
        throw std::out_of_range("no shop category " + std::to_string(category));
    // The pointer may be null, for a category without catalogue goods; callers then use an empty
    // span, in which no index is valid.
    return kShopCategories[std::size_t(category)].goods;
}

std::size_t checkedEntry(std::size_t size, int category, long index)
{
    if (index < 0 || std::size_t(index) >= size)
        throw std::out_of_range("no entry " + std::to_string(index) + " in shop category " + std::to_string(category));
    return std::size_t(index);
}

void setOwned(PlayState& play, int category, long index, bool owned)
{
    const CategoryGoods* goods = goodsOf(category);
    const std::span<bool> flags = goods ? goods->ownedToChange(play) : std::span<bool>();
    flags[checkedEntry(flags.size(), category, index)] = owned;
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
bool charge(PlayState& play, int32_t amount)
{
    // Money equal to the amount is enough and leaves 0. An amount of 0 still fails while Money is
    // negative.
    if (play.Money < amount)
        return false;
    play.Money = clampedMoney(int64_t{play.Money} - amount);
    return true;
}

void credit(PlayState& play, int32_t amount)
{
    play.Money = clampedMoney(int64_t{play.Money} + amount);
}

} // namespace

std::span<const GoodsItem> categoryCatalogue(const GameCatalogue& catalogue, int category)
{
    const CategoryGoods* goods = goodsOf(category);
    return goods ? goods->catalogue(catalogue) : std::span<const GoodsItem>();
}

const GoodsItem& catalogueEntry(const GameCatalogue& catalogue, int category, long index)
{
    const std::span<const GoodsItem> items = categoryCatalogue(catalogue, category);
    return items[checkedEntry(items.size(), category, index)];
}

bool isOwned(const PlayState& play, int category, long index)
{
    const CategoryGoods* goods = goodsOf(category);
    const std::span<const bool> flags = goods ? goods->owned(play) : std::span<const bool>();
    return flags[checkedEntry(flags.size(), category, index)];
}

ShopStock drawRestock(const GameCatalogue& catalogue, const PlayState& play, RandomSource& random)
{
    random.reseedFromTimeOfDay();
    ShopStock stock;
    for (int k = 0; k < kShopCategoryCount; ++k) {
        const std::span<const GoodsItem> items = categoryCatalogue(catalogue, k);
        for (long i = 0; i < long(items.size()); ++i) {
            // Owned entries draw no number, so what the player owns shifts the draws the later
            // entries get.
            if (isOwned(play, k, i)) {
                stock[std::size_t(k)].owned.push_back(i);
                continue;
            }
            const float draw = random.nextUniform();
            const GoodsItem& entry = items[std::size_t(i)];
            // Draws lie in [0, 1) and the test is strict, so a Chance of 0 is never offered and a
            // Chance of 1 is, once MinYear is reached. An entry still too new has used up a draw
            // as well.
            if (static_cast<float>(entry.Chance) > draw && play.Time.GameYear >= entry.MinYear)
                stock[std::size_t(k)].offered.push_back(i);
        }
    }
    return stock;
}

// Nine tenths, with the fraction dropped: 99 gives 891 / 10 = 89.
int32_t resalePrice(int32_t price)
{
    // In 64 bits: nine times a large price does not fit 32.
    return static_cast<int32_t>(int64_t{price} * 9 / 10);
}

// Entry 0 of a category sells back at full price: at 100 it brings 100, while entry 1 at the same
// price brings 90.
int32_t salePrice(long index, int32_t price)
{
    return index == 0 ? price : resalePrice(price);
}

// Reads the amount back out of a caption: "Купить за $150" gives 150. It starts after the first
// dollar sign, or at the front when there is none, and takes an optional sign, digits and a
// fraction. Text with no digits there gives 0.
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
    // The cast is needed because isdigit is undefined for most negative values, and the bytes of
    // Cyrillic letters are negative where char is signed.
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

// Quotes the same sums pressScsi will move, so the two must change together.
std::string scsiCaption(const GameCatalogue& catalogue, const PlayState& play)
{
    if (play.ScsiOwned)
        return "Продать " + catalogue.ScsiName() + " за $" + amountText(resalePrice(catalogue.ScsiPrice()));
    return "Купить " + catalogue.ScsiName() + " за $" + amountText(catalogue.ScsiPrice());
}

std::string scsiOwnedText(const GameCatalogue& catalogue)
{
    return "У вас есть контроллер Mylex AcceleRAID: \r" + catalogue.ScsiInfo();
}

std::string motherboardCaption(const GameCatalogue& catalogue, const PlayState& play, long board)
{
    if (play.MotherboardIndex == 0)
        return componentBuyCaption(catalogue.Motherboards[board].Price);
    // Zero means a board of equal or lower price, which is offered as an exchange.
    const int32_t charge = motherboardCharge(catalogue, play, board);
    return charge > 0 ? "Апгрейд за $" + amountText(charge) : "Обмен";
}

int32_t motherboardCharge(const GameCatalogue& catalogue, const PlayState& play, long board)
{
    const int32_t price = catalogue.Motherboards[board].Price;
    if (play.MotherboardIndex == 0)
        return price;
    const int32_t owned = catalogue.Motherboards[play.MotherboardIndex].Price;
    // Only the difference is paid: going from a board at 100 to one at 150 costs 50, and moving
    // down returns nothing.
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

std::string motherboardSentence(const GameCatalogue& catalogue, const PlayState& play)
{
    if (play.MotherboardIndex != 0)
        return "У вас материнская плата " + catalogue.Motherboards[play.MotherboardIndex].Name + ".";
    if (play.Money >= 10)
        return "Сейчас у вас нет материнской платы, но вы можете купить её:";
    return "У вас нет материнской платы и вы не можете купить её.";
}

std::string fixedStepCaption(const FixedStep& step)
{
    return std::string(step.offer) + " за $" + amountText(step.price);
}

// A caption's position is the button number pressPathButton takes: the parts from 0, then the end
// button, if there is one, at parts.size().
std::vector<std::string> pathCaptions(const FixedPath& path)
{
    std::vector<std::string> captions;
    for (const FixedPart& part : path.parts)
        captions.push_back(fixedStepCaption(part.step));
    if (path.end == PathEnd::OwnedButton)
        captions.push_back(path.endStep.offer);
    if (path.end == PathEnd::SaleButton)
        captions.push_back(fixedStepCaption(path.endStep));
    for (const FixedStep& copy : path.idleCopies)
        captions.push_back(fixedStepCaption(copy));
    return captions;
}

// A level the game state could not have reached counts as the nearest one.
int pathLevel(const FixedPath& path, const PlayState& play)
{
    // A path counts by a level member or, when that is null, by a yes-or-no member read as 0 or 1.
    // With 3 parts a stored 5 counts as 3, so the level cannot lead past the end of the parts.
    const int level = path.level ? play.*path.level : int(play.*path.owned);
    return std::min(level, int(path.parts.size()));
}

namespace {

void setPathLevel(const FixedPath& path, PlayState& play, int level)
{
    if (path.level)
        play.*path.level = static_cast<uint8_t>(level);
    else
        play.*path.owned = level != 0;
}

bool complete(const FixedPath& path, const PlayState& play)
{
    return pathLevel(path, play) == int(path.parts.size());
}

} // namespace

// A complete path without a button of its own keeps its last part's in view.
int seenButton(const FixedPath& path, const PlayState& play)
{
    return std::min(pathLevel(path, play), pathButtonCount(path) - 1);
}

std::optional<int32_t> nextPrice(const FixedPath& path, const PlayState& play)
{
    if (complete(path, play))
        return std::nullopt;
    // Level n means parts 0 to n - 1 are owned, so the level is also the index of the next part.
    return path.parts[std::size_t(pathLevel(path, play))].step.price;
}

bool seenButtonEnabled(const FixedPath& path, const PlayState& play)
{
    if (const auto price = nextPrice(path, play))
        return play.Money >= *price;
    return path.end != PathEnd::LastStepGreyed;
}

std::optional<std::string> statusRow(const FixedPath& path, const PlayState& play)
{
    const int level = pathLevel(path, play);
    if (level > 0)
        return path.rowPrefix + std::string(path.parts[std::size_t(level - 1)].name);
    if (path.noneRow)
        return path.noneRow;
    return std::nullopt;
}

// Mirrors the Idle and Ignored answers of pressPathButton without touching the play; a change to
// one belongs in both.
bool pathButtonTradesNothing(const FixedPath& path, int button)
{
    return button >= pathButtonCount(path) || (path.end == PathEnd::OwnedButton && button == int(path.parts.size()));
}

PathPress pressPathButton(PlayState& play, const FixedPath& path, int button)
{
    const int parts = int(path.parts.size());
    if (button >= pathButtonCount(path))
        return PathPress::Idle;
    // Must come before the level test: on a complete path the level equals parts, and the press
    // would go on to the sale below.
    if (path.end == PathEnd::OwnedButton && button == parts)
        return PathPress::Ignored;
    // Only the button of the step due trades: the one the player sees.
    if (pathLevel(path, play) != button)
        return PathPress::Refused;
    // With 2 parts owned, button 2 pays out endStep.price and the level falls to 1, so the last
    // part can be bought again.
    if (button == parts) { // the sale
        credit(play, path.endStep.price);
        setPathLevel(path, play, button - 1);
        return PathPress::Traded;
    }
    if (!charge(play, path.parts[std::size_t(button)].step.price))
        return PathPress::Refused;
    setPathLevel(path, play, button + 1);
    return PathPress::Traded;
}

bool buyComponent(const GameCatalogue& catalogue, PlayState& play, int category, long index)
{
    // catalogueEntry throws on a bad category or index before any money moves. Ownership is not
    // tested here, so the caller must pass an entry not yet owned; a second call would charge
    // again.
    if (!charge(play, catalogueEntry(catalogue, category, index).Price))
        return false;
    setOwned(play, category, index, true);
    return true;
}

void sellComponent(const GameCatalogue& catalogue, PlayState& play, int category, long index)
{
    credit(play, salePrice(index, catalogueEntry(catalogue, category, index).Price));
    setOwned(play, category, index, false);
}

bool takeMotherboard(const GameCatalogue& catalogue, PlayState& play, long board)
{
    // The charge is worked out while MotherboardIndex still names the old board, because the price
    // is measured against that one.
    if (!charge(play, motherboardCharge(catalogue, play, board)))
        return false;
    play.MotherboardIndex = static_cast<uint8_t>(board);
    return true;
}

bool pressScsi(const GameCatalogue& catalogue, PlayState& play)
{
    // One button serves both directions. Selling cannot be refused; a controller bought at 1000
    // brings back 900.
    if (play.ScsiOwned) {
        credit(play, resalePrice(catalogue.ScsiPrice()));
        play.ScsiOwned = false;
        return true;
    }
    if (!charge(play, catalogue.ScsiPrice()))
        return false;
    play.ScsiOwned = true;
    return true;
}

} // namespace vostal
