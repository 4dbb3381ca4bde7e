// core_benchmarks: Google Benchmark micro-benchmarks of the core: reading the
// shipped catalogue, one restock draw, one clock tick with its texts, and the
// catalogue reader's throughput on a large file in UTF-8 and in Windows-1251.
//
//   core_benchmarks [--benchmark_repetitions=5 ...]

#include "core/catalogue_reader.h"
#include "core/game_clock.h"
#include "core/random_source.h"
#include "core/saved_game.h"
#include "core/shop_rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

namespace {

const std::string kShippedCatalogue = VOSTAL_SOURCE_DIR "/data/Goods.txt";

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A benchmark that reads a broken catalogue would measure the error path.
void readOrDie(std::string_view bytes, vostal::GameCatalogue& catalogue)
{
    if (const auto error = vostal::readCatalogue(bytes, "Goods.txt", catalogue)) {
        std::fprintf(stderr, "%s\n", error->message().c_str());
        std::abort();
    }
}

// Cheap and deterministic: every restock draws the same numbers, so each
// iteration does the same work.
class XorShiftRandom final : public vostal::RandomSource {
public:
    void reseedFromTimeOfDay() override { state_ = 0x9E3779B9u; }
    float nextUniform() override
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_ >> 8) * (1.0f / 16777216.0f);
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

vostal::GameCatalogue shippedCatalogue()
{
    vostal::GameCatalogue catalogue;
    readOrDie(fileBytes(kShippedCatalogue), catalogue);
    static constexpr const char* kWeekdays[] = {"понедельник", "вторник", "среда",      "четверг",
                                                "пятница",     "суббота", "воскресенье"};
    for (long day = 1; day <= 7; ++day)
        catalogue.WeekdayNames[day] = kWeekdays[day - 1];
    return catalogue;
}

// Text of the shipped and the large catalogue in Windows-1251: ASCII, the Russian letters,
// "№" and "—" only.
std::string toWindows1251(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        const bool three = (lead & 0xF0) == 0xE0;
        char32_t cp = three ? lead & 0x0F : lead & 0x1F;
        const std::size_t length = three ? 3 : 2;
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x0410 && cp <= 0x044F)
            out += char(0xC0 + (cp - 0x0410));
        else if (cp == 0x0401)
            out += '\xA8';
        else if (cp == 0x0451)
            out += '\xB8';
        else if (cp == 0x2116)
            out += '\xB9';
        else if (cp == 0x2014)
            out += '\x97';
        else
            std::abort(); // a letter this conversion does not know
    }
    return out;
}

// The shipped catalogue as the game reads it at every start, and the same file as
// a player's editor may save it, in Windows-1251: the encoding check, the field
// scan and the conversion of each text are all in it.
void BM_ReadShippedCatalogue(benchmark::State& run, bool windows1251)
{
    const std::string shipped = fileBytes(kShippedCatalogue);
    const std::string bytes = windows1251 ? toWindows1251(shipped) : shipped;
    vostal::GameCatalogue catalogue;
    for (auto _ : run) {
        readOrDie(bytes, catalogue);
        benchmark::DoNotOptimize(catalogue.HardDisks[11].MinYear);
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(bytes.size()));
}
BENCHMARK_CAPTURE(BM_ReadShippedCatalogue, utf8, false);
BENCHMARK_CAPTURE(BM_ReadShippedCatalogue, windows1251, true);

// The shipped catalogue, a few parts owned, the opening year.
void BM_RestockDraw(benchmark::State& run)
{
    const vostal::GameCatalogue catalogue = shippedCatalogue();
    vostal::PlayState play = vostal::openingPlay();
    play.MonitorOwned[0] = true;
    play.ProcessorOwned[3] = true;
    play.MemoryOwned[1] = true;
    play.HardDiskOwned[0] = true;
    XorShiftRandom random;
    for (auto _ : run) {
        vostal::ShopStock stock = vostal::drawRestock(catalogue, play, random);
        benchmark::DoNotOptimize(stock);
    }
}
BENCHMARK(BM_RestockDraw);

// A full game: everything of the shipped catalogue owned, every path at its
// end, so the save is as long as one gets.
vostal::PlayState fullGame()
{
    vostal::PlayState state = vostal::openingPlay();
    for (bool& owned : state.MonitorOwned)
        owned = true;
    for (bool& owned : state.ProcessorOwned)
        owned = true;
    for (bool& owned : state.MemoryOwned)
        owned = true;
    for (bool& owned : state.HardDiskOwned)
        owned = true;
    state.MotherboardIndex = 17;
    state.CaseLevel = 4;
    state.KeyboardLevel = 3;
    state.MouseLevel = 4;
    state.FloppyOwned = true;
    state.ScsiOwned = true;
    return state;
}

void BM_SaveFullGame(benchmark::State& run)
{
    const vostal::GameCatalogue catalogue = shippedCatalogue();
    const vostal::PlayState play = fullGame();
    std::size_t bytes = 0;
    for (auto _ : run) {
        const std::string text = vostal::writeSavedGame(play, catalogue);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(bytes));
    run.counters["save_bytes"] = double(bytes);
}
BENCHMARK(BM_SaveFullGame);

// Reading with every check, then putting the game in place.
void BM_LoadFullGame(benchmark::State& run)
{
    const vostal::GameCatalogue catalogue = shippedCatalogue();
    vostal::PlayState play = fullGame();
    const std::string text = vostal::writeSavedGame(play, catalogue);
    for (auto _ : run) {
        auto result = vostal::readSavedGame(text, "full.vostal", catalogue);
        if (!std::holds_alternative<vostal::PlayState>(result)) {
            std::fprintf(stderr, "%s\n", std::get<vostal::SavedGameError>(result).message().c_str());
            std::abort();
        }
        play = std::get<vostal::PlayState>(result);
        benchmark::DoNotOptimize(play.Money);
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadFullGame);

// One tick as the main window's clock handler makes it: the minute always, the
// hour, money and date rows when the hour rolls, weekday and long date at a new day.
void BM_ClockTick(benchmark::State& run)
{
    const vostal::GameCatalogue catalogue = shippedCatalogue();
    vostal::PlayState state = vostal::openingPlay();
    for (auto _ : run) {
        const vostal::TickRolls rolls = vostal::advanceGameMinute(state.Time);
        if (rolls.dayRolled) {
            benchmark::DoNotOptimize(vostal::weekdayText(catalogue, state.Time));
            benchmark::DoNotOptimize(vostal::longDateText(catalogue, state.Time));
        }
        if (rolls.hourRolled) {
            benchmark::DoNotOptimize(vostal::hourText(state.Time));
            benchmark::DoNotOptimize(vostal::moneyRowText(state.Money));
            benchmark::DoNotOptimize(vostal::dateRowText(state.Time));
        }
        benchmark::DoNotOptimize(vostal::minutesText(state.Time));
        if (!rolls.minuteAdvanced) // the calendar's end: start over
            state = vostal::openingPlay();
    }
}
BENCHMARK(BM_ClockTick);

// The dearest tick: the clock window opened, all six texts written.
void BM_ClockTickAllTexts(benchmark::State& run)
{
    const vostal::GameCatalogue catalogue = shippedCatalogue();
    vostal::PlayState state = vostal::openingPlay();
    for (auto _ : run) {
        const vostal::TickRolls rolls = vostal::advanceGameMinute(state.Time);
        benchmark::DoNotOptimize(vostal::weekdayText(catalogue, state.Time));
        benchmark::DoNotOptimize(vostal::longDateText(catalogue, state.Time));
        benchmark::DoNotOptimize(vostal::hourText(state.Time));
        benchmark::DoNotOptimize(vostal::moneyRowText(state.Money));
        benchmark::DoNotOptimize(vostal::dateRowText(state.Time));
        benchmark::DoNotOptimize(vostal::minutesText(state.Time));
        if (!rolls.minuteAdvanced)
            state = vostal::openingPlay();
    }
}
BENCHMARK(BM_ClockTickAllTexts);

// A large catalogue: every text field a long description, so nearly all of its
// bytes lie inside the 728 fields and are read. The same text is written in
// UTF-8 or in Windows-1251, quoted as the shipped file has it, or bare (without
// its commas).
constexpr std::string_view kLongPhrase = "Жёсткий диск IBM Deskstar 60GXP, 40 ГБ — 7200 об/мин, кэш 2 МБ, № 1; ";
constexpr int kPhraseRepeats = 60;

enum class Encoding { Utf8, Windows1251 };
enum class Style { Quoted, Bare };

std::string largeCatalogue(Encoding encoding, Style style)
{
    std::string phrase;
    for (int i = 0; i < kPhraseRepeats; ++i)
        phrase += kLongPhrase;
    if (style == Style::Bare)
        std::replace(phrase.begin(), phrase.end(), ',', ' ');
    if (encoding == Encoding::Windows1251)
        phrase = toWindows1251(phrase);
    const std::string text = style == Style::Quoted ? "\"" + phrase + "\"\n" : phrase + "\n";
    std::string out;
    const auto texts = [&](int count) {
        for (int i = 0; i < count; ++i)
            out += text;
    };
    const auto numbers = [&](std::string_view line) { out += line; };
    texts(12);
    for (int i = 0; i <= 12; ++i)
        texts(2), numbers("110,0.2,0\n");
    for (int i = 1; i <= 17; ++i)
        texts(4), numbers("150,1\n");
    texts(3), numbers("390\n");
    for (int i = 0; i <= 76; ++i)
        texts(2), numbers("120,0.3,1\n");
    for (int i = 0; i <= 24; ++i)
        texts(2), numbers("40,0.5\n");
    for (int i = 0; i <= 11; ++i)
        texts(2), numbers("90,0.4,2\n");
    return out;
}

void BM_ReadLargeCatalogue(benchmark::State& run, Encoding encoding, Style style)
{
    const std::string bytes = largeCatalogue(encoding, style);
    vostal::GameCatalogue catalogue;
    readOrDie(bytes, catalogue);
    if (catalogue.HardDisks[11].Price != 90 || catalogue.MonthNames[1].find("Жёсткий диск IBM") != 0)
        std::abort();
    for (auto _ : run) {
        readOrDie(bytes, catalogue);
        benchmark::DoNotOptimize(catalogue.HardDisks[11].MinYear);
    }
    run.SetBytesProcessed(int64_t(run.iterations()) * int64_t(bytes.size()));
    run.counters["file_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK_CAPTURE(BM_ReadLargeCatalogue, utf8_quoted, Encoding::Utf8, Style::Quoted);
BENCHMARK_CAPTURE(BM_ReadLargeCatalogue, utf8_bare, Encoding::Utf8, Style::Bare);
BENCHMARK_CAPTURE(BM_ReadLargeCatalogue, windows1251_quoted, Encoding::Windows1251, Style::Quoted);
BENCHMARK_CAPTURE(BM_ReadLargeCatalogue, windows1251_bare, Encoding::Windows1251, Style::Bare);

} // namespace

BENCHMARK_MAIN();
