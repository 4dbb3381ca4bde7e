#include "catalogue_reader.h"

#include "text_encoding.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

namespace vostal {

namespace {

using Section = CatalogueSection;
using Value = CatalogueValue;

// Which value a field is, so that an error can say it in the player's words.
struct FieldRef {
    Section section;
    long index;
    Value value;
};

std::string describe(const FieldRef& field)
{
    std::string text = std::string(catalogueNames(field.section, field.value).russian) + " " +
                       std::string(catalogueNames(field.section).russian);
    if (field.section != Section::Scsi)
        text += " № " + std::to_string(field.index);
    return text;
}

struct CatalogueFailure {
    CatalogueError error;
};

// A field as it stands in the file's bytes, before decoding.
struct RawField {
    std::string_view text;
    int line = 0;
    std::string_view afterQuote; // what follows a closing quote up to the separator
};

// The first comma or line end at or after pos, or the end of the text.
std::size_t findSeparator(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r')
        ++pos;
    return pos;
}

// Line ends in a quoted text: each LF, and each CR that no LF follows.
int countLineEnds(std::string_view text)
{
    int lines = 0;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
        ++lines;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)))); ++p) {
        if (p + 1 == end || p[1] != '\n')
            ++lines;
    }
    return lines;
}

// Splits the text into fields: a comma or a line end (CR LF, LF or CR)
// ends a field; blanks before a field are skipped; a quoted field runs to the
// next quote and whatever follows it up to the separator is ignored; a bare
// field loses its trailing blanks.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    int line() const { return line_; }
    // Where the last field taken ends, before its separator.
    std::size_t fieldEnd() const { return fieldEnd_; }

    // The line where something other than blanks and line ends comes next, or 0
    // at the end of the text. Reads no further than that.
    int lineOfNextContent()
    {
        while (!atEnd() && (isBlank(text_[pos_]) || isLineEnd(text_[pos_])))
            consumeSeparatorOrBlank();
        return atEnd() ? 0 : line_;
    }

    // Returns false at the end of the text.
    bool next(RawField& field)
    {
        while (!atEnd() && isBlank(text_[pos_]))
            ++pos_;
        if (atEnd())
            return false;
        field.line = line_;
        if (text_[pos_] == '"') {
            field.text = readQuoted();
            const std::size_t after = pos_;
            pos_ = findSeparator(text_, pos_);
            field.afterQuote = text_.substr(after, pos_ - after);
        } else {
            field.text = readBare();
            field.afterQuote = {};
        }
        fieldEnd_ = pos_;
        consumeSeparator();
        return true;
    }

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

    std::string_view readQuoted()
    {
        ++pos_;
        const std::size_t close = text_.find('"', pos_);
        const std::size_t end = close == std::string_view::npos ? text_.size() : close;
        const std::string_view value = text_.substr(pos_, end - pos_);
        line_ += countLineEnds(value);
        pos_ = close == std::string_view::npos ? end : close + 1;
        return value;
    }

    std::string_view readBare()
    {
        const std::size_t start = pos_;
        pos_ = findSeparator(text_, pos_);
        std::size_t end = pos_;
        while (end > start && isBlank(text_[end - 1]))
            --end;
        return text_.substr(start, end - start);
    }

    void consumeSeparatorOrBlank()
    {
        if (isBlank(text_[pos_]))
            ++pos_;
        else
            consumeSeparator();
    }

    void consumeSeparator()
    {
        if (atEnd())
            return;
        const char c = text_[pos_++];
        if (c == '\r' && !atEnd() && text_[pos_] == '\n')
            ++pos_;
        if (isLineEnd(c))
            ++line_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t fieldEnd_ = 0;
    int line_ = 1;
};

// The fields the reader takes, still in the file's encoding, split in one pass.
// Separators, quotes and blanks are ASCII, which no byte of another character is
// in UTF-8 or Windows-1251, so fields are found before decoding and each is
// decoded alone.
struct SplitCatalogue {
    std::vector<RawField> fields; // at most the 728 that are read
    int lastLine = 1;             // where the text ends, when fields are missing
    int trailingLine = 0;         // where the text goes on after the 728th field
    bool utf8 = true;
    std::optional<CatalogueError> encodingError;
};

// The marks that open a UTF-16 or UTF-32 file (UTF-32 little-endian begins with
// the UTF-16 one; big-endian with a NUL byte).
bool startsWithWideByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

CatalogueError textFault(CatalogueFault fault, std::string_view text, std::size_t offset)
{
    CatalogueError error;
    error.fault = fault;
    const TextPlace place = placeOf(text, offset);
    error.line = place.line;
    error.column = place.column;
    error.badByte = static_cast<uint8_t>(text[offset]);
    return error;
}

// Decides how the text is encoded, or why it cannot be read. Only the bytes up
// to the end of the last field, or all of them when there are fewer fields,
// decide, since what follows is never read.
void judgeEncoding(SplitCatalogue& split, std::string_view text, bool byteOrderMark)
{
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        split.encodingError = textFault(CatalogueFault::WideText, text, nul);
        return;
    }
    const EncodingVerdict verdict = decideEncoding(text, byteOrderMark);
    if (verdict.encoding == TextEncoding::DamagedUtf8)
        split.encodingError = textFault(CatalogueFault::DamagedText, text, verdict.firstBadByte);
    split.utf8 = verdict.encoding != TextEncoding::Windows1251;
}

SplitCatalogue splitCatalogue(std::string_view bytes)
{
    SplitCatalogue split;
    if (startsWithWideByteOrderMark(bytes)) {
        CatalogueError error;
        error.fault = CatalogueFault::WideText;
        error.byteOrderMark = true;
        split.encodingError = error;
        return split;
    }
    const bool byteOrderMark = bytes.starts_with(kUtf8ByteOrderMark);
    const std::string_view text = bytes.substr(byteOrderMark ? kUtf8ByteOrderMark.size() : 0);
    FieldScanner scanner(text);
    split.fields.reserve(kCatalogueFieldCount);
    RawField field;
    while (split.fields.size() < std::size_t(kCatalogueFieldCount) && scanner.next(field))
        split.fields.push_back(field);
    split.lastLine = scanner.line();
    const bool complete = split.fields.size() == std::size_t(kCatalogueFieldCount);
    judgeEncoding(split, complete ? text.substr(0, scanner.fieldEnd()) : text, byteOrderMark);
    if (complete)
        split.trailingLine = scanner.lineOfNextContent();
    return split;
}

std::string trimmed(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text.substr(start, end - start));
}

// A decimal number as written: optional sign, digits, optional point and
// fraction digits.
struct Decimal {
    bool negative = false;
    std::string_view whole; // without leading zeros: empty when below 1
    std::string_view fraction;
};

// Anything that is not a decimal number reads as 0, as the catalogue format promises.
std::optional<Decimal> splitDecimal(std::string_view text)
{
    Decimal number;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        number.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    number.whole = text.substr(0, point);
    if (point != std::string_view::npos)
        number.fraction = text.substr(point + 1);
    const auto isDigits = [](std::string_view digits) {
        return digits.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!isDigits(number.whole) || !isDigits(number.fraction) || number.whole.size() + number.fraction.size() == 0)
        return std::nullopt;
    number.whole.remove_prefix(std::min(number.whole.find_first_not_of('0'), number.whole.size()));
    return number;
}

enum class NumberRead { Ok, TooLarge };

// A chance. A value too small for a double (a long run of zeros after the point)
// reads as 0; only a value too large for one overflows.
NumberRead parseChance(const std::string& raw, double& value)
{
    value = 0.0;
    const std::string text = trimmed(raw);
    const std::optional<Decimal> number = splitDecimal(text);
    if (!number)
        return NumberRead::Ok;
    std::string_view digits = text;
    if (digits.front() == '+')
        digits.remove_prefix(1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc::result_out_of_range)
        return NumberRead::Ok;
    value = 0.0;
    return number->whole.empty() ? NumberRead::Ok : NumberRead::TooLarge;
}

// A price or a year, rounded half to even from the digits themselves: a double
// would round "254.50000000000000001" down to the even 254, or a long fraction
// just below a half up.
NumberRead parseWhole(const std::string& raw, long long& value)
{
    value = 0;
    const std::string text = trimmed(raw);
    const std::optional<Decimal> number = splitDecimal(text);
    if (!number)
        return NumberRead::Ok;
    if (number->whole.size() > 18) // past every target, and past long long
        return NumberRead::TooLarge;
    for (const char digit : number->whole)
        value = value * 10 + (digit - '0');
    const std::string_view fraction = number->fraction;
    if (!fraction.empty() && fraction.front() >= '5') {
        const bool exactHalf = fraction.front() == '5' && fraction.find_first_not_of('0', 1) == std::string_view::npos;
        if (!exactHalf || value % 2 == 1)
            ++value;
    }
    if (number->negative)
        value = -value;
    return NumberRead::Ok;
}

class CatalogueReader {
public:
    CatalogueReader(const SplitCatalogue& split, const std::string& path, CatalogueReport* report)
        : split_(split), path_(path), report_(report)
    {
    }

    std::string readText(const FieldRef& field) { return take(field).text; }

    int32_t readPrice(const FieldRef& field)
    {
        return static_cast<int32_t>(
            readWhole(field, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

    uint8_t readYear(const FieldRef& field) { return static_cast<uint8_t>(readWhole(field, 0, 255)); }

    double readChance(const FieldRef& field)
    {
        const Field raw = take(field);
        double value = 0.0;
        if (parseChance(raw.text, value) == NumberRead::TooLarge)
            throw overflow(field, raw, "±1.7E308");
        return value;
    }

private:
    // A field's text in UTF-8 and the line it starts on.
    struct Field {
        std::string text;
        int line = 0;
    };

    Field take(const FieldRef& field)
    {
        if (std::size_t(fieldsRead_) >= split_.fields.size())
            throw CatalogueFailure{base(CatalogueFault::EndOfFile, field, split_.lastLine)};
        const RawField& raw = split_.fields[std::size_t(fieldsRead_++)];
        Field taken{decoded(raw.text), raw.line};
        if (report_ != nullptr)
            report_->fields.push_back({field.section, field.index, field.value, raw.line, trimmed(taken.text),
                                       trimmed(decoded(raw.afterQuote))});
        return taken;
    }

    std::string decoded(std::string_view raw) const { return split_.utf8 ? std::string(raw) : windows1251ToUtf8(raw); }

    // Prices and years are whole numbers; a fraction rounds half to even.
    long long readWhole(const FieldRef& field, long long lowest, long long highest)
    {
        const Field raw = take(field);
        long long value = 0;
        if (parseWhole(raw.text, value) == NumberRead::TooLarge || value < lowest || value > highest)
            throw overflow(field, raw, std::to_string(lowest) + ".." + std::to_string(highest));
        return value;
    }

    CatalogueFailure overflow(const FieldRef& field, const Field& raw, const std::string& range) const
    {
        CatalogueError error = base(CatalogueFault::Overflow, field, raw.line);
        error.fieldsRead = fieldsRead_ - 1;
        error.value = trimmed(raw.text);
        error.range = range;
        return CatalogueFailure{error};
    }

    CatalogueError base(CatalogueFault fault, const FieldRef& field, int line) const
    {
        CatalogueError error;
        error.fault = fault;
        error.path = path_;
        error.line = line;
        error.fieldsRead = fieldsRead_;
        error.fieldNumber = fault == CatalogueFault::EndOfFile ? fieldsRead_ + 1 : fieldsRead_;
        error.fieldMeaning = describe(field);
        return error;
    }

    const SplitCatalogue& split_;
    const std::string& path_;
    CatalogueReport* report_;
    int fieldsRead_ = 0;
};

void readGoods(CatalogueReader& reader, Section section, long index, GoodsItem& item, bool withYear)
{
    item.Name = reader.readText({section, index, Value::Name});
    item.Info = reader.readText({section, index, Value::Info});
    item.Price = reader.readPrice({section, index, Value::Price});
    item.Chance = reader.readChance({section, index, Value::Chance});
    if (withYear)
        item.MinYear = reader.readYear({section, index, Value::Year});
}

template <typename Items>
void readCatalogueSection(CatalogueReader& reader, Section section, Items& items, bool withYear)
{
    for (long i = Items::lower; i <= Items::upper; ++i)
        readGoods(reader, section, i, items[i], withYear);
}

void readAll(CatalogueReader& reader, GameCatalogue& catalogue)
{
    for (long month = 1; month <= 12; ++month)
        catalogue.MonthNames[month] = reader.readText({Section::Month, month, Value::Name});

    readCatalogueSection(reader, Section::Monitor, catalogue.Monitors, true);

    for (long i = 1; i <= 17; ++i) {
        GoodsItem& board = catalogue.Motherboards[i];
        board.Name = reader.readText({Section::Motherboard, i, Value::Name});
        board.Info = reader.readText({Section::Motherboard, i, Value::Info});
        board.Info2 = reader.readText({Section::Motherboard, i, Value::Info2});
        board.Info3 = reader.readText({Section::Motherboard, i, Value::Info3});
        board.Price = reader.readPrice({Section::Motherboard, i, Value::Price});
        board.MinYear = reader.readYear({Section::Motherboard, i, Value::Year});
    }

    GoodsItem& scsi = catalogue.ScsiController;
    scsi.Name = reader.readText({Section::Scsi, 0, Value::Name});
    scsi.Info = reader.readText({Section::Scsi, 0, Value::Info});
    scsi.Info2 = reader.readText({Section::Scsi, 0, Value::Info2});
    scsi.Price = reader.readPrice({Section::Scsi, 0, Value::Price});

    readCatalogueSection(reader, Section::Processor, catalogue.Processors, true);
    // Memory modules carry no year: the next module's name follows the chance.
    readCatalogueSection(reader, Section::Memory, catalogue.MemoryModules, false);
    readCatalogueSection(reader, Section::HardDisk, catalogue.HardDisks, true);
}

std::string hexByte(int byte)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[(byte >> 4) & 0xF] + digits[byte & 0xF];
}

} // namespace

std::string CatalogueError::message() const
{
    std::ostringstream text;
    switch (fault) {
    case CatalogueFault::FileNotFound:
        text << "Не найден файл каталога товаров:\n"
             << path << "\n\nБез него игра не может начаться. Верните файл Goods.txt в папку игры.";
        break;
    case CatalogueFault::CannotOpen:
        text << "Не удаётся прочитать файл каталога товаров:\n"
             << path << "\n\nПроверьте, что это обычный файл и что на его чтение есть права.";
        break;
    case CatalogueFault::EndOfFile:
        text << "Файл каталога товаров кончился раньше времени:\n"
             << path << "\n\nПрочитано полей: " << fieldsRead << " из " << kCatalogueFieldCount
             << ". Не хватает поля № " << fieldNumber << " (" << fieldMeaning << "), файл кончается в строке " << line
             << ".";
        break;
    case CatalogueFault::Overflow:
        text << "Ошибка в файле каталога товаров:\n"
             << path << "\n\nСтрока " << line << ", поле № " << fieldNumber << " (" << fieldMeaning << "): число "
             << value << " вне допустимого диапазона " << range << ".";
        break;
    case CatalogueFault::DamagedText:
        text << "Файл каталога товаров повреждён:\n"
             << path << "\n\nСтрока " << line << ", столбец " << column << ": байт " << hexByte(badByte)
             << " не может стоять здесь в тексте UTF-8, а остальной файл записан в UTF-8. Исправьте это место "
                "или сохраните файл в кодировке UTF-8 заново.";
        break;
    case CatalogueFault::WideText:
        text << "Файл каталога товаров записан в кодировке UTF-16 или UTF-32:\n" << path << "\n\n";
        if (byteOrderMark)
            text << "Об этом говорит метка порядка байтов в его начале.";
        else
            text << "В строке " << line << ", столбце " << column << " стоит нулевой байт, которого в тексте нет.";
        text << " Игра читает только UTF-8 (или Windows-1251): сохраните файл в кодировке UTF-8.";
        break;
    }
    return text.str();
}

std::optional<CatalogueError> readCatalogue(std::string_view bytes, const std::string& path, GameCatalogue& catalogue,
                                            CatalogueReport* report)
{
    const SplitCatalogue split = splitCatalogue(bytes);
    if (split.encodingError) {
        CatalogueError error = *split.encodingError;
        error.path = path;
        return error;
    }
    CatalogueReader reader(split, path, report);
    try {
        readAll(reader, catalogue);
    } catch (const CatalogueFailure& failure) {
        return failure.error;
    }
    if (report != nullptr)
        report->trailingLine = split.trailingLine;
    return std::nullopt;
}

std::optional<CatalogueError> loadCatalogueFile(const std::string& path, GameCatalogue& catalogue,
                                                CatalogueReport* report)
{
    const auto failure = [&path](CatalogueFault fault) {
        CatalogueError error;
        error.fault = fault;
        error.path = path;
        return error;
    };
    std::error_code ignored;
    const std::filesystem::path file(path);
    if (!std::filesystem::exists(file, ignored))
        return failure(CatalogueFault::FileNotFound);
    if (!std::filesystem::is_regular_file(file, ignored))
        return failure(CatalogueFault::CannotOpen);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return failure(CatalogueFault::CannotOpen);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return failure(CatalogueFault::CannotOpen);
    return readCatalogue(bytes, path, catalogue, report);
}

bool isCatalogueNumber(std::string_view text)
{
    return splitDecimal(text).has_value();
}

long long catalogueWholeNumber(std::string_view text)
{
    long long value = 0;
    parseWhole(std::string(text), value);
    return value;
}

double catalogueChance(std::string_view text)
{
    double value = 0.0;
    parseChance(std::string(text), value);
    return value;
}

} // namespace vostal
