#pragma once

// The hardware shop's rules: what a restock offers, what things cost and fetch,
// the fixed upgrade paths, and every change a purchase or sale makes to the game
// state. The shop window only shows what these decide.

#include "game_state.h"
#include "random_source.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vostal {

// The shop's thirteen pages, numbered from 1 as its tabs are (Upgrade(1) to
// Upgrade(13)), in the order of the tabs' captions.
enum ShopPage : int {
    MonitorPage = 1,
    CasePage, // the case, the floppy drive and the SCSI controller
    MotherboardPage,
    ProcessorPage,
    MemoryPage,
    HardDiskPage,
    VideoCardPage,
    SoundCardPage,
    NetworkPage,
    CdDrivePage,
    InputDevicesPage, // the keyboard and the mouse
    AudioSystemPage,  // an idle copy of the motherboard controls
    MicrophonePage,   // idle copies of the keyboard's and the mouse's buttons
};
inline constexpr int kShopPageCount = MicrophonePage;

// The shop's component categories, k = 0..7, one page each: the table the
// window and the rules both read.
struct ShopCategory {
    int tab;                    // the shop's tab that shows its page
    const char* ownedHeading;   // over the player's own list
    const CategoryGoods* goods; // none: the page is there, but its lists stay empty
};

inline constexpr std::array<ShopCategory, 8> kShopCategories = {{
    {MonitorPage, "Ваши мониторы", &kMonitorGoods},
    {ProcessorPage, "Ваши процессоры", &kProcessorGoods},
    {MemoryPage, "Ваши модули памяти", &kMemoryGoods},
    {HardDiskPage, "Ваши жёсткие диски", &kHardDiskGoods},
    {VideoCardPage, "Ваши видеоадаптеры", nullptr},
    {SoundCardPage, "Ваши звуковые карты", nullptr},
    {NetworkPage, "Ваше сетевое оборудование", nullptr},
    {CdDrivePage, "Ваши компакт-дисководы", nullptr},
}};
inline constexpr int kShopCategoryCount = int(kShopCategories.size());

// A category's catalogue (empty for a page without one), one entry of it, and
// whether the player owns that entry. An index outside the catalogue throws
// std::out_of_range.
std::span<const GoodsItem> categoryCatalogue(const GameCatalogue& catalogue, int category);
const GoodsItem& catalogueEntry(const GameCatalogue& catalogue, int category, long index);
bool isOwned(const PlayState& play, int category, long index);

// One category after a restock: owned entries and the ones on offer, each in
// ascending catalogue index.
struct CategoryStock {
    std::vector<long> owned;
    std::vector<long> offered;
};
using ShopStock = std::array<CategoryStock, kShopCategoryCount>;

// Reseeds the random source, then walks the categories in order and their
// entries by index: an owned entry is listed as the player's; every other one
// draws a number, and is offered when its chance (in single precision) beats
// the draw and the game year has reached its first year. A too-new entry still
// uses up its number, so the draws fall the same way whatever the year.
ShopStock drawRestock(const GameCatalogue& catalogue, const PlayState& play, RandomSource& random);

// What the shop pays back for a part bought at `price`: nine tenths, the cents
// dropped. Entry 0 of a catalogue is the exception, bought back at its full price.
int32_t resalePrice(int32_t price);
int32_t salePrice(long index, int32_t price);

// The amount a caption names: the number that the text after its first "$"
// begins with, or, without a "$", the number the whole caption begins with;
// 0 when there is none ("Обмен").
double captionAmount(const std::string& caption);

// The component buttons' captions: their fixed wording, then the amount.
std::string componentBuyCaption(int32_t price);
std::string componentSellCaption(int32_t amount);

// The SCSI controller. The button's caption: "Купить" with the price, or
// "Продать" with what the installed controller fetches; the name stands as the
// catalogue gives it. The box's sentence once it is installed, CR before the
// description.
std::string scsiCaption(const GameCatalogue& catalogue, const PlayState& play);
std::string scsiOwnedText(const GameCatalogue& catalogue);

// Motherboards. The caption and charge for taking board `board` (1..17):
// buying with none owned, an upgrade to a dearer board for the difference, or
// an exchange for one that costs the same or less, which costs nothing.
std::string motherboardCaption(const GameCatalogue& catalogue, const PlayState& play, long board);
int32_t motherboardCharge(const GameCatalogue& catalogue, const PlayState& play, long board);
// The three description lines, CR LF between them.
std::string motherboardDescription(const GoodsItem& board);
// The status line above the list.
std::string motherboardSentence(const GameCatalogue& catalogue, const PlayState& play);

// The fixed upgrade paths. A path is one array of buttons sharing one place on
// a page: a button per part, which buys that part, then the button a complete
// path ends with, if it has one. The player sees one of them: the next part's,
// or the last once every part is owned. Some arrays go on with idle copies,
// buttons on another page that trade nothing. Each path is one table below;
// pressPathButton serves them all.

// What a button says before " за $", and the amount it names.
struct FixedStep {
    const char* offer;
    int32_t price;
};
// A part: its name (the built-in tables of the game state hold it too), and
// the step that buys it.
struct FixedPart {
    const char* name;
    FixedStep step;
};

// How a path goes on once its last part is owned.
enum class PathEnd {
    LastStepGreyed, // the last part's button stays in view, greyed
    OwnedButton,    // one more button says so; pressing it does nothing at all
    SaleButton,     // one more button sells the part back
};

struct FixedPath {
    std::span<const FixedPart> parts;
    PathEnd end = PathEnd::LastStepGreyed;
    FixedStep endStep{}; // the owned button's whole caption, or the sale's words and amount
    std::span<const FixedStep> idleCopies{};
    // The status row: `noneRow` while nothing is owned (no row if null), else
    // the owned part's name after `rowPrefix`.
    const char* noneRow = nullptr;
    const char* rowPrefix = "";
    // Where the game state keeps how many parts are owned: a level, or, for a
    // path of one part, an owned flag.
    uint8_t PlayState::*level = nullptr;
    bool PlayState::*owned = nullptr;
};

// The case: four sizes, one after the other; then it says the last is there.
inline constexpr std::array<FixedPart, 4> kCaseParts = {{
    {"Корпус AT", {"Купить корпус AT", 18}},
    {"Корпус ATX", {"Апгрейд корпуса на ATX", 22}},
    {"Корпус ATX 2.03", {"Апгрейд корпуса на ATX 2.03", 35}},
    {"Корпус Full Tower", {"Апгрейд корпуса на Full Tower", 70}},
}};
inline constexpr FixedPath kCasePath = {
    .parts = kCaseParts,
    .end = PathEnd::OwnedButton,
    .endStep = {"У вас уже есть корпус Full Tower", 0},
    .noneRow = "Нет корпуса",
    .level = &PlayState::CaseLevel,
};

// The floppy drive: bought, and sold back for less.
inline constexpr std::array<FixedPart, 1> kFloppyParts = {{
    {"FDD Sony", {"Купить флоппи-дисковод", 15}},
}};
inline constexpr FixedPath kFloppyPath = {
    .parts = kFloppyParts,
    .end = PathEnd::SaleButton,
    .endStep = {"Продать флоппи-дисковод", 13},
    .noneRow = "Нет FDD",
    .owned = &PlayState::FloppyOwned,
};

// The keyboard: three, one after the other. The array goes on with the
// microphone page's buttons, which no part of the game state stands for.
inline constexpr std::array<FixedPart, 3> kKeyboardParts = {{
    {"Клавиатура стандартная б/у", {"Купить клавиатуру б/у", 2}},
    {"Клавиатура Turbo Plus", {"Апгрейд на клавиатуру Turbo-Plus", 5}},
    {"Беспроводная клавиатура", {"Апгрейд на беспроводную клавиатуру", 36}},
}};
inline constexpr std::array<FixedStep, 3> kMicrophoneSteps = {{
    {"Апгрейд на профессиональную гарнитуру", 32},
    {"Апгрейд на Genius", 5},
    {"Купить микрофон", 4},
}};
inline constexpr FixedPath kKeyboardPath = {
    .parts = kKeyboardParts,
    .idleCopies = kMicrophoneSteps,
    .level = &PlayState::KeyboardLevel,
};

// The mouse: four, one after the other. The array goes on with the mouse
// steps again on the microphone page, last first.
inline constexpr std::array<FixedPart, 4> kMouseParts = {{
    {"Key Mouse", {"Купить мышь Key Mouse", 3}},
    {"Genius NetScroll+", {"Апгрейд на мышь Genius NetScroll+", 4}},
    {"Genius NetScroll Optical", {"Апгрейд на Genius NetScroll Optical", 5}},
    {"Genius NetScroll Wireless", {"Апгрейд на беспроводную NetScroll Wireless", 10}},
}};
inline constexpr std::array<FixedStep, 4> kMicrophonePageMice = {kMouseParts[3].step, kMouseParts[2].step,
                                                                 kMouseParts[1].step, kMouseParts[0].step};
inline constexpr FixedPath kMousePath = {
    .parts = kMouseParts,
    .idleCopies = kMicrophonePageMice,
    .rowPrefix = "Мышь ",
    .level = &PlayState::MouseLevel,
};

// "<offer> за $<price>".
std::string fixedStepCaption(const FixedStep& step);
// Every button's caption, by index: the parts' steps, the end button, the idle copies.
std::vector<std::string> pathCaptions(const FixedPath& path);
// How many buttons take part in the path, the idle copies left out; how many
// the array has, idle copies and all.
constexpr int pathButtonCount(const FixedPath& path)
{
    return int(path.parts.size()) + (path.end == PathEnd::LastStepGreyed ? 0 : 1);
}
constexpr int pathArraySize(const FixedPath& path)
{
    return pathButtonCount(path) + int(path.idleCopies.size());
}

// How many of the path's parts the player owns.
int pathLevel(const FixedPath& path, const PlayState& play);
// The button the path shows, and whether it can be pressed with the money there is.
int seenButton(const FixedPath& path, const PlayState& play);
bool seenButtonEnabled(const FixedPath& path, const PlayState& play);
// What the seen button charges, if it buys a part.
std::optional<int32_t> nextPrice(const FixedPath& path, const PlayState& play);
// The path's row in its status list, if it has one now.
std::optional<std::string> statusRow(const FixedPath& path, const PlayState& play);

// What a press of button `button` of a path did.
enum class PathPress {
    Traded,  // bought the next part, or sold the part back
    Refused, // the button's step is not the one due, or Money does not cover it
    Idle,    // an idle copy
    Ignored, // the button that says the last part is owned
};
PathPress pressPathButton(PlayState& play, const FixedPath& path, int button);
// Whether a press of the button trades nothing whatever the state: an idle
// copy, or the button that says the last part is owned.
bool pathButtonTradesNothing(const FixedPath& path, int button);

// Trades. Each charge is made only when Money covers it, so the shop can
// never take Money below zero; a refused one changes nothing and says false.
bool buyComponent(const GameCatalogue& catalogue, PlayState& play, int category, long index);
void sellComponent(const GameCatalogue& catalogue, PlayState& play, int category, long index);
bool takeMotherboard(const GameCatalogue& catalogue, PlayState& play, long board);
// Buys the controller, or sells it back when it is installed.
bool pressScsi(const GameCatalogue& catalogue, PlayState& play);

} // namespace vostal
