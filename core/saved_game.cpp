/*
 * Turns a PlayState into lines of Key=Value text and back, and explains in Russian why a text is
 * refused. One table of whole-number keys and one of owned-entry lists drive both directions.
 * Reading splits the bytes into numbered lines, checks encoding and header, gathers the values in
 * a ReadState, then checks that no required key is absent and that the values fit together, in
 * that order. Helpers report a fault by throwing a Refusal, which readSavedGame turns into a
 * SavedGameError, so the caller gets a whole game or none of it.
 */
#include "saved_game.h"

#include "failure_reasons.h"
#include "game_clock.h"
#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace vostal {

namespace {

// A refusal at a line of the file (0: the file as a whole), thrown from deep in
// the reader and caught once at its entry.
struct Refusal {
    int line;
    std::string problem;
};

[[noreturn]] void refuse(int line, std::string problem)
{
    throw Refusal{line, std::move(problem)};
}

// A text from the file cut short (at a character boundary), so that a long
// line cannot flood the message box.
std::string cut(std::string_view text)
{
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown)
        return std::string(text);
    std::size_t end = kShown;
    // Bytes of the form 10xxxxxx continue a character. If a two-byte letter occupies bytes 59 and
    // 60, text[60] is such a byte and the cut moves back to 59, dropping the whole letter.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "…";
}

// A text from the file as it appears in a message.
std::string shown(std::string_view text)
{
    return "«" + cut(text) + "»";
}

std::string headerLine()
{
    return std::string(kSavedGameHeader) + " " + std::to_string(kSavedGameVersion);
}

// Names may hold line ends (a quoted catalogue field can span lines), so the
// value of a line escapes them, and the backslash itself.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Without the doubled backslash, a name holding a backslash and an n as plain characters
        // would come back as a line feed.
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// The inverse of escaped. A backslash before anything but a backslash, n or r is refused, not
// passed through.
std::string unescaped(std::string_view text, int line)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash that ends the text has no partner; the NUL leads to the refusal and makes
        // the message quote the backslash alone.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (next) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default:
            refuse(line, "обратная косая черта в названии может стоять только в «\\\\», «\\n» или «\\r», а здесь " +
                             shown(text.substr(i, next == '\0' ? 1 : 2)));
        }
        ++i;
    }
    return out;
}

// The owned-entry lists: key prefix, the words for messages, and where the goods
// stand. Entries are numbered from 0, as in the catalogue.
struct OwnedList {
    std::string_view key;
    const char* nominative; // "монитор № 3 называется ..."
    const char* genitive;   // "нет монитора № 13"
    const CategoryGoods& goods;
};

constexpr std::array<OwnedList, 4> kOwnedLists = {{
    {"Monitor", "монитор", "монитора", kMonitorGoods},
    {"Processor", "процессор", "процессора", kProcessorGoods},
    {"Memory", "модуль памяти", "модуля памяти", kMemoryGoods},
    {"HardDisk", "жёсткий диск", "жёсткого диска", kHardDiskGoods},
}};

// The whole-number keys, in the order they are written, with their ranges.
struct NumberKey {
    std::string_view key;
    // Both bounds are inclusive. long long holds the 32-bit Money as well as the one-byte fields.
    long long lower;
    long long upper;
    // Narrows without a check of its own, so the value must have come through readNumber.
    std::function<void(PlayState&, long long)> set;
    std::function<long long(const PlayState&)> get;
};

template <typename T>
std::function<void(PlayState&, long long)> setter(T PlayState::*member)
{
    return [member](PlayState& g, long long v) { g.*member = static_cast<T>(v); };
}

// Widening to long long lets the writer print a one-byte number as digits, not as a character.
template <typename T>
std::function<long long(const PlayState&)> getter(T PlayState::*member)
{
    return [member](const PlayState& g) { return static_cast<long long>(g.*member); };
}

// The clock's fields sit one level down, in PlayState::Time, which a PlayState member pointer
// cannot reach, hence this separate pair.
std::function<void(PlayState&, long long)> timeSetter(uint8_t GameTime::*member)
{
    return [member](PlayState& g, long long v) { g.Time.*member = static_cast<uint8_t>(v); };
}

std::function<long long(const PlayState&)> timeGetter(uint8_t GameTime::*member)
{
    return [member](const PlayState& g) { return static_cast<long long>(g.Time.*member); };
}

constexpr std::string_view kMotherboardName = "MotherboardName";

// Built on the first call and kept from then on, so readLine may hold a pointer to an entry.
const std::vector<NumberKey>& numberKeys()
{
    // A range here judges one value alone: GameDay goes up to 31 in whatever month, and
    // checkTogether settles the rest. TimeSpeed ends at the last index of kTimeSpeeds. The order
    // is that of a written save; the reader takes the keys in any order.
    static const std::vector<NumberKey> keys = {
        {"Money", INT32_MIN, INT32_MAX, setter(&PlayState::Money), getter(&PlayState::Money)},
        {"GameYear", 0, 255, timeSetter(&GameTime::GameYear), timeGetter(&GameTime::GameYear)},
        {"GameMonth", 1, 12, timeSetter(&GameTime::GameMonth), timeGetter(&GameTime::GameMonth)},
        {"GameDay", 1, 31, timeSetter(&GameTime::GameDay), timeGetter(&GameTime::GameDay)},
        {"GameHour", 0, 23, timeSetter(&GameTime::GameHour), timeGetter(&GameTime::GameHour)},
        {"GameMinute", 0, 59, timeSetter(&GameTime::GameMinute), timeGetter(&GameTime::GameMinute)},
        {"GameWeekday", 1, 7, timeSetter(&GameTime::GameWeekday), timeGetter(&GameTime::GameWeekday)},
        {"TimeSpeed", 0, int64_t(kTimeSpeeds.size() - 1), setter(&PlayState::TimeSpeed), getter(&PlayState::TimeSpeed)},
        {"MotherboardIndex", 0, 17, setter(&PlayState::MotherboardIndex), getter(&PlayState::MotherboardIndex)},
        {"CaseLevel", 0, 4, setter(&PlayState::CaseLevel), getter(&PlayState::CaseLevel)},
        {"FloppyOwned", 0, 1, setter(&PlayState::FloppyOwned), getter(&PlayState::FloppyOwned)},
        {"KeyboardLevel", 0, 3, setter(&PlayState::KeyboardLevel), getter(&PlayState::KeyboardLevel)},
        {"MouseLevel", 0, 4, setter(&PlayState::MouseLevel), getter(&PlayState::MouseLevel)},
        {"ScsiOwned", 0, 1, setter(&PlayState::ScsiOwned), getter(&PlayState::ScsiOwned)},
    };
    return keys;
}

// Allows one leading minus and then ASCII digits, at least one: "-5" and "007" pass; "", "-", "+5"
// and " 5" do not. Length is not limited, so overflow is the caller's matter.
bool isWholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

long long readNumber(const NumberKey& key, std::string_view value, int line)
{
    const std::string where = "ключ " + std::string(key.key) + ": ";
    if (!isWholeNumber(value))
        refuse(line, where + shown(value) + " не целое число");
    long long number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The characters are known to be digits by now, so the conversion can fail only by overflow.
    // number then keeps its 0, which lies inside many of the ranges, so ec has to be tested as
    // well.
    if (ec != std::errc() || number < key.lower || number > key.upper)
        refuse(line, where + "значение " + shown(value) + " вне допустимого диапазона " + std::to_string(key.lower) +
                         ".." + std::to_string(key.upper));
    return number;
}

struct Line {
    // A view into the bytes being read, which must outlive it.
    std::string_view text;
    int number;
};

// The file's lines, each without its line end (LF or CR LF); the last line may
// lack one.
std::vector<Line> splitLines(std::string_view bytes)
{
    std::vector<Line> lines;
    int number = 1;
    // The loop ends when nothing follows the last line feed, so "a\n" gives one line, not a second
    // empty one. Blank lines in between are kept, which keeps the numbers true to the file.
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view text = bytes.substr(0, lf);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        lines.push_back({text, number++});
        if (lf == std::string_view::npos)
            break;
        bytes.remove_prefix(lf + 1);
    }
    return lines;
}

void checkHeader(const std::vector<Line>& lines)
{
    const std::string expected = headerLine();
    if (lines.empty())
        refuse(1, "файл пуст, а первой строкой сохранённой игры должна быть " + shown(expected));
    const std::string_view first = lines.front().text;
    const std::string prefix = std::string(kSavedGameHeader) + " ";
    // Clamped because substr throws when the start lies past the end. A first line shorter than
    // the prefix gives an empty version and is refused below.
    const std::string_view version = first.substr(std::min(first.size(), prefix.size()));
    if (first.substr(0, prefix.size()) != prefix || !isWholeNumber(version) || version.front() == '-')
        refuse(1, "это не сохранённая игра Востала: первой строкой должна быть " + shown(expected) + ", а здесь " +
                      shown(first));
    // The length test comes first: nine digits reach at most 999999999, which fits an int, so
    // std::stoi cannot throw.
    if (version.size() > 9 || std::stoi(std::string(version)) > kSavedGameVersion)
        refuse(1, "игра сохранена в формате версии " + shown(version) + ", а эта версия Востала понимает версии до " +
                      std::to_string(kSavedGameVersion) + "; откройте её более новой версией игры");
    if (std::stoi(std::string(version)) < 1)
        refuse(1, "это не сохранённая игра Востала: версии формата " + shown(version) + " не бывает");
}

std::string mismatch(const char* nominative, long index, const std::string& here, const std::string& saved)
{
    return std::string(nominative) + " № " + std::to_string(index) + " в этом каталоге товаров называется " +
           shown(here) + ", а в сохранении " + shown(saved) + ": игра сохранена с другим каталогом (Goods.txt)";
}

// Reads "Monitor.3"-style keys; returns false when key is none of them.
bool readOwned(std::string_view key, std::string_view value, int line, const GameCatalogue& catalogue, PlayState& game,
               std::map<std::string, int, std::less<>>& seen)
{
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos)
        return false;
    for (const OwnedList& list : kOwnedLists) {
        const std::string_view digits = key.substr(dot + 1);
        // A malformed number, such as "Monitor.x" or "Monitor.-1", matches no list; readLine then
        // reports the key as unknown.
        if (key.substr(0, dot) != list.key || !isWholeNumber(digits) || digits.front() == '-')
            continue;
        if (const auto earlier = seen.find(key); earlier != seen.end())
            refuse(line,
                   "ключ " + cut(key) + " повторяется (он уже был в строке " + std::to_string(earlier->second) + ")");
        seen.emplace(std::string(key), line);
        long index = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        const std::span<const GoodsItem> items = list.goods.catalogue(catalogue);
        // An overflowing number is caught by ec, one past the end by the size: with 13 entries, 12
        // is the last accepted.
        if (ec != std::errc() || index < 0 || index >= long(items.size()))
            refuse(line, "в каталоге нет " + std::string(list.genitive) + " № " + cut(digits) + " (есть № 0.." +
                             std::to_string(items.size() - 1) + ")");
        const std::string name = unescaped(value, line);
        const std::string& here = items[std::size_t(index)].Name;
        // The name guards the index: in another catalogue the same number may stand for different
        // goods.
        if (name != here)
            refuse(line, mismatch(list.nominative, index, here, name));
        // A save lists just what is owned, so a flag without a line keeps the value it has in a
        // new PlayState.
        list.goods.ownedToChange(game)[std::size_t(index)] = true;
        return true;
    }
    return false;
}

struct ReadState {
    PlayState game;
    // Serves three ends: spotting a repeated key, proving a required key was there, and giving
    // checkTogether a line to name.
    std::map<std::string, int, std::less<>> seen; // key -> line
    // Held until the end, because the line with MotherboardIndex may come later than the name.
    std::string motherboardName;
};

void readLine(const Line& line, const GameCatalogue& catalogue, ReadState& read)
{
    // The first sign splits the line, so a value may itself contain "=".
    const std::size_t equals = line.text.find('=');
    if (equals == std::string_view::npos)
        refuse(line.number, "нет знака «=» между ключом и значением: " + shown(line.text));
    const std::string_view key = line.text.substr(0, equals);
    const std::string_view value = line.text.substr(equals + 1);
    if (readOwned(key, value, line.number, catalogue, read.game, read.seen))
        return;
    const NumberKey* number = nullptr;
    for (const NumberKey& candidate : numberKeys()) {
        if (candidate.key == key)
            number = &candidate;
    }
    if (!number && key != kMotherboardName)
        refuse(line.number, "неизвестный ключ " + shown(key));
    if (const auto earlier = read.seen.find(key); earlier != read.seen.end())
        refuse(line.number, "ключ " + std::string(key) + " повторяется (он уже был в строке " +
                                std::to_string(earlier->second) + ")");
    read.seen.emplace(std::string(key), line.number);
    if (number)
        number->set(read.game, readNumber(*number, value, line.number));
    else
        read.motherboardName = unescaped(value, line.number);
}

void checkAllKeysPresent(const ReadState& read)
{
    // Number keys are all required, but owned entries are not looked for, since a play may own
    // none. The line is 0 because an absent key has no place in the file.
    for (const NumberKey& key : numberKeys()) {
        if (!read.seen.count(key.key))
            refuse(0, "В файле нет ключа " + std::string(key.key));
    }
    if (!read.seen.count(kMotherboardName))
        refuse(0, "В файле нет ключа " + std::string(kMotherboardName));
}

// The checks that need more than one value.
void checkTogether(const ReadState& read, const GameCatalogue& catalogue)
{
    // Runs after checkAllKeysPresent, because the results of find below are dereferenced without a
    // test.
    const GameTime& time = read.game.Time;
    const uint8_t days = DaysInMonth(time.GameMonth, time.GameYear);
    // Day 31 of month 2 passes the table's range and is caught here.
    if (time.GameDay > days)
        refuse(read.seen.find("GameDay")->second, "ключ GameDay: " + std::to_string(time.GameDay) +
                                                      "-го числа в месяце " + std::to_string(time.GameMonth) +
                                                      " года " + yearText(time.GameYear) +
                                                      " нет (дней в месяце: " + std::to_string(days) + ")");
    const int nameLine = read.seen.find(kMotherboardName)->second;
    const uint8_t board = read.game.MotherboardIndex;
    if (board == 0 && !read.motherboardName.empty())
        refuse(nameLine, "материнская плата не куплена (MotherboardIndex=0), а её название указано: " +
                             shown(read.motherboardName));
    // The table lets the index reach 17, so the catalogue must hold at least 18 motherboards,
    // counting number 0.
    if (board != 0 && read.motherboardName != catalogue.Motherboards[board].Name)
        refuse(nameLine,
               mismatch("материнская плата", board, catalogue.Motherboards[board].Name, read.motherboardName));
}

// The first line whose bytes are not UTF-8, for the message.
int firstInvalidLine(const std::vector<Line>& lines)
{
    // Splitting cannot damage a valid character, as a line feed byte never occurs inside a longer
    // UTF-8 sequence. If the lines all pass on their own, the last number is used, so the caller
    // still gets a real line.
    for (const Line& line : lines) {
        if (!isValidUtf8(line.text))
            return line.number;
    }
    return lines.empty() ? 1 : lines.back().number;
}

std::string tooLargeProblem(std::uintmax_t size)
{
    return "Файл слишком велик для сохранённой игры: " + std::to_string(size) +
           " байт, а сохранённая игра не бывает больше " + std::to_string(kSavedGameMaxBytes) + " байт (" +
           savedGameMaxSizeText() + ")";
}

PlayState readOrThrow(std::string_view bytes, const GameCatalogue& catalogue)
{
    if (bytes.size() > kSavedGameMaxBytes)
        refuse(0, tooLargeProblem(bytes.size()));
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    // Split before the encoding check, because that check's message needs a line number.
    const std::vector<Line> lines = splitLines(bytes);
    if (!isValidUtf8(bytes))
        refuse(firstInvalidLine(lines), "текст не в кодировке UTF-8");
    checkHeader(lines);
    ReadState read;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!lines[i].text.empty())
            readLine(lines[i], catalogue, read);
    }
    checkAllKeysPresent(read);
    checkTogether(read, catalogue);
    return read.game;
}

} // namespace

std::string savedGameMaxSizeText()
{
    // Whole division: the text is exact while the limit is a multiple of 1024.
    return std::to_string(kSavedGameMaxBytes / 1024) + " КиБ";
}

std::string SavedGameError::message() const
{
    std::string text = "Не удаётся загрузить сохранённую игру:\n" + path + "\n\n";
    if (line > 0)
        text += "Строка " + std::to_string(line) + ": ";
    // The full stop is added here, so a problem text must not bring its own.
    return text + problem + ".";
}

std::string writeSavedGame(const PlayState& game, const GameCatalogue& catalogue)
{
    std::string text = headerLine() + "\n";
    for (const NumberKey& key : numberKeys()) {
        text += std::string(key.key) + "=" + std::to_string(key.get(game)) + "\n";
        if (key.key == "MotherboardIndex") {
            // For index 0 the name is written empty, as checkTogether requires.
            const std::string name =
                game.MotherboardIndex == 0 ? "" : catalogue.Motherboards[game.MotherboardIndex].Name;
            text += std::string(kMotherboardName) + "=" + escaped(name) + "\n";
        }
    }
    for (const OwnedList& list : kOwnedLists) {
        const std::span<const bool> owned = list.goods.owned(game);
        const std::span<const GoodsItem> items = list.goods.catalogue(catalogue);
        // Flags and entries run in parallel, so the catalogue must have an entry for each owned
        // flag.
        for (std::size_t i = 0; i < owned.size(); ++i) {
            if (owned[i])
                text += std::string(list.key) + "." + std::to_string(i) + "=" + escaped(items[i].Name) + "\n";
        }
    }
    return text;
}

std::variant<PlayState, SavedGameError> readSavedGame(std::string_view bytes, const std::string& path,
                                                      const GameCatalogue& catalogue)
{
    // The one place a Refusal is caught. Other exceptions, such as a failed allocation, pass
    // through to the caller.
    try {
        return readOrThrow(bytes, catalogue);
    } catch (const Refusal& refusal) {
        return SavedGameError{path, refusal.line, refusal.problem};
    }
}

std::variant<PlayState, SavedGameError> readSavedGameFile(const SavedGameFile& file, const std::string& path,
                                                          const GameCatalogue& catalogue)
{
    const auto failure = [&path](std::string problem) { return SavedGameError{path, 0, std::move(problem)}; };
    using Kind = SavedGameFile::Kind;
    // Permission or a file in the path's way is no "not found".
    if (file.kind == Kind::Missing && (file.error == 0 || file.error == ENOENT))
        return failure("Файл не найден");
    if (file.kind == Kind::Folder)
        return failure("Это папка, а не файл");
    if (file.kind == Kind::Other)
        return failure("Это не обычный файл");
    // Asked after the kind, so a folder that also gave an error is called a folder and not a read
    // failure.
    if (file.error != 0)
        return failure("Файл не удаётся прочитать: " + failureReason(file.error));
    // Has to come before the parse: the bytes of a larger file were not read and would look like
    // an empty or broken save.
    if (file.size > kSavedGameMaxBytes)
        return failure(tooLargeProblem(file.size));
    // The length of the bytes themselves is tested again inside, which catches a file that grew
    // after its size was taken.
    return readSavedGame(file.bytes, path, catalogue);
}

} // namespace vostal
