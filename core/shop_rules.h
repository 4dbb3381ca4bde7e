#pragma once

// The hardware shop's rules: what a restock offers, what things cost and fetch,
// the fixed upgrade paths, and every change a purchase or sale makes to the game
// state. The shop window only shows what these decide.

#include "game_state.h"
#include "random_source.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vostal {

// The four component categories that have catalogues: 0 monitors,
// 1 processors, 2 memory modules, 3 hard disks.
inline constexpr int kCatalogueCategories = 4;

// The catalogue of category k and its size; an entry's owned flag.
const GoodsItem& catalogueEntry(const GameState& state, int category, long index);
long catalogueSize(int category);
bool isOwned(const GameState& state, int category, long index);

// One category after a restock: owned entries and the ones on offer, each in
// ascending catalogue index.
struct CategoryStock {
    std::vector<long> owned;
    std::vector<long> offered;
};
using ShopStock = std::array<CategoryStock, kCatalogueCategories>;

// Reseeds the random source, then walks the categories in order and their
// entries by index: an owned entry is listed as the player's; every other one
// draws a number, and is offered when its chance (in single precision) beats
// the draw and the game year has reached its first year. A too-new entry still
// uses up its number, so the draws fall the same way whatever the year.
ShopStock drawRestock(const GameState& state, RandomSource& random);

// What the shop pays back: entry 0 of a catalogue at its full price, any other
// at nine tenths, the cents dropped.
int32_t salePrice(long index, int32_t price);
// The SCSI controller always sells at nine tenths.
int32_t scsiSalePrice(int32_t price);

// The amount a caption names: the number that the text after its first "$"
// begins with, or, without a "$", the number the whole caption begins with;
// 0 when there is none ("Обмен").
double captionAmount(const std::string& caption);

// The component buttons' captions: their fixed wording, then the amount.
std::string componentBuyCaption(int32_t price);
std::string componentSellCaption(int32_t amount);
// The SCSI button's caption: "Купить" with the price, or "Продать" with what
// the installed controller fetches; the name stands as the catalogue gives it.
std::string scsiCaption(const GameState& state);

// Motherboards. The caption and charge for taking board `board` (1..17):
// buying with none owned, an upgrade to a dearer board for the difference, or
// an exchange for one that costs the same or less, which costs nothing.
std::string motherboardCaption(const GameState& state, long board);
int32_t motherboardCharge(const GameState& state, long board);
// The three description lines, CR LF between them.
std::string motherboardDescription(const GoodsItem& board);
// The status line above the list.
std::string motherboardSentence(const GameState& state);

// The fixed upgrade paths. Each part or step is held once, with its price: the
// start-up fills the built-in tables from these, and the buttons' captions are made
// from them ("<offer> за $<price>"), so a price cannot differ between the two.
struct FixedStep {
    const char* offer; // the caption's words before " за $"
    int32_t price;
};
struct FixedPart {
    const char* name; // as the status lists show it
    FixedStep step;   // the button that buys it
};
inline constexpr std::array<FixedPart, 4> kCaseParts = {{
    {"Корпус AT", {"Купить корпус AT", 18}},
    {"Корпус ATX", {"Апгрейд корпуса на ATX", 22}},
    {"Корпус ATX 2.03", {"Апгрейд корпуса на ATX 2.03", 35}},
    {"Корпус Full Tower", {"Апгрейд корпуса на Full Tower", 70}},
}};
inline constexpr std::array<FixedPart, 3> kKeyboardParts = {{
    {"Клавиатура стандартная б/у", {"Купить клавиатуру б/у", 2}},
    {"Клавиатура Turbo Plus", {"Апгрейд на клавиатуру Turbo-Plus", 5}},
    {"Беспроводная клавиатура", {"Апгрейд на беспроводную клавиатуру", 36}},
}};
// The microphone page's steps, which no part of the game state stands for.
inline constexpr std::array<FixedStep, 3> kMicrophoneSteps = {{
    {"Апгрейд на профессиональную гарнитуру", 32},
    {"Апгрейд на Genius", 5},
    {"Купить микрофон", 4},
}};
inline constexpr std::array<FixedPart, 4> kMouseParts = {{
    {"Key Mouse", {"Купить мышь Key Mouse", 3}},
    {"Genius NetScroll+", {"Апгрейд на мышь Genius NetScroll+", 4}},
    {"Genius NetScroll Optical", {"Апгрейд на Genius NetScroll Optical", 5}},
    {"Genius NetScroll Wireless", {"Апгрейд на беспроводную NetScroll Wireless", 10}},
}};
inline constexpr FixedStep kFloppyPurchase = {"Купить флоппи-дисковод", 15};
inline constexpr FixedStep kFloppySale = {"Продать флоппи-дисковод", 13};
inline constexpr int32_t kFloppyPrice = kFloppyPurchase.price;
inline constexpr int32_t kFloppySalePrice = kFloppySale.price;

// "<offer> за $<price>".
std::string fixedStepCaption(const FixedStep& step);

// Each step's button caption, indexed as the buttons.
inline constexpr int kCaseSteps = 5;     // Command1(0..4): four cases, then "you have it"
inline constexpr int kKeyboardSteps = 3; // Command6(0..2)
inline constexpr int kMouseSteps = 4;    // Command7(0..3)
extern const std::array<std::string, kCaseSteps> kCaseCaptions;
extern const std::array<std::string, 2> kFloppyCaptions;   // buy, sell
extern const std::array<std::string, 6> kKeyboardCaptions; // 3..5 lie on the microphone page
extern const std::array<std::string, 8> kMouseCaptions;    // 4..7: the mouse steps again, last first

// The button a path shows: the next step's, or the last one once complete.
int caseButtonSeen(const GameState& state);
int floppyButtonSeen(const GameState& state);
int keyboardButtonSeen(const GameState& state);
int mouseButtonSeen(const GameState& state);

// Status rows of the case and floppy list, and the owned keyboard and mouse.
std::string caseStatusRow(const GameState& state);
std::string floppyStatusRow(const GameState& state);
std::vector<std::string> inputDeviceRows(const GameState& state);

// The price of the next step of a path, if there is one.
std::optional<int32_t> nextCasePrice(const GameState& state);
std::optional<int32_t> nextKeyboardPrice(const GameState& state);
std::optional<int32_t> nextMousePrice(const GameState& state);

// Trades. Each charge is made only when Money covers it, so the shop can
// never take Money below zero; a refused one changes nothing and says false.
bool buyComponent(GameState& state, int category, long index);
void sellComponent(GameState& state, int category, long index);
bool takeMotherboard(GameState& state, long board);
bool buyNextCase(GameState& state);
bool buyFloppy(GameState& state);
bool sellFloppy(GameState& state);
bool buyNextKeyboard(GameState& state);
bool buyNextMouse(GameState& state);
// Buys the controller, or sells it back when it is installed.
bool pressScsi(GameState& state);

} // namespace vostal
