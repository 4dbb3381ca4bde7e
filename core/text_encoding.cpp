/*
 * Tells UTF-8 from Windows-1251 text, converts the latter and turns a byte offset into a line and
 * column. One strict character check, utf8CharacterLength, serves both the plain validity test and
 * the verdict, which weighs whole multi-byte characters against bad bytes. Conversion rests on
 * tables computed at compile time from a single code point list, so a correction there reaches
 * both the output bytes and the size calculation. No state is kept between calls.
 */
#include "text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace vostal {

namespace {

// Unicode code points of bytes 0x80..0xFF in Windows-1251; 0x98 is unassigned.
constexpr std::array<char32_t, 128> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// UTF-8 of each Windows-1251 byte above 0x7F, padded to four bytes so that one
// fixed-size copy writes any of them, and its length.
struct Utf8Bytes {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
};

// Byte 0xC0 sits at index 64 and holds U+0410: 0xC0 | 0x10 gives 0xD0 and 0x80 | 0x10 gives 0x90,
// two bytes in all. The list has no value above 0xFFFF, so no four-byte case is needed.
constexpr std::array<Utf8Bytes, 128> kWindows1251HighUtf8 = [] {
    std::array<Utf8Bytes, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const char32_t cp = kWindows1251High[i];
        Utf8Bytes& out = table[i];
        if (cp < 0x800) {
            out.bytes = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F)), 0, 0};
            out.length = 2;
        } else {
            out.bytes = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F)), 0};
            out.length = 3;
        }
    }
    return table;
}();

// How many bytes longer each byte's UTF-8 is.
constexpr std::array<uint8_t, 256> kWindows1251ExtraBytes = [] {
    // The lower 128 entries stay 0, since ASCII bytes keep their length.
    std::array<uint8_t, 256> table{};
    for (std::size_t i = 0; i < kWindows1251HighUtf8.size(); ++i)
        table[0x80 + i] = uint8_t(kWindows1251HighUtf8[i].length - 1);
    return table;
}();

// The length of the valid UTF-8 character at p, with left bytes from p on, or 0.
// Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
inline std::size_t utf8CharacterLength(const char* p, std::size_t left)
{
    const auto byte = [p](std::size_t k) { return static_cast<uint8_t>(p[k]); };
    // The bound is tested before the byte is read, so a character cut off by the end of the text
    // yields 0 without reading past it.
    const auto continuation = [&](std::size_t k, uint8_t lowest = 0x80, uint8_t highest = 0xBF) {
        return k < left && byte(k) >= lowest && byte(k) <= highest;
    };
    // Needs left to be at least 1; both callers loop only while bytes remain.
    const uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    // 0x80 to 0xBF are continuation bytes without a lead, and 0xC0 and 0xC1 could only begin
    // overlong forms.
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return continuation(1) ? 2 : 0;
    if (lead < 0xF0) {
        // After 0xE0, a second byte below 0xA0 would encode a value under U+0800; after 0xED, one
        // above 0x9F would give a surrogate.
        const uint8_t lowest = lead == 0xE0 ? 0xA0 : 0x80;
        const uint8_t highest = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, lowest, highest) && continuation(2) ? 3 : 0;
    }
    if (lead < 0xF5) {
        // Likewise 0xF0 needs 0x90 or more to reach U+10000, and 0xF4 must stop at 0x8F to stay
        // within U+10FFFF.
        const uint8_t lowest = lead == 0xF0 ? 0x90 : 0x80;
        const uint8_t highest = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, lowest, highest) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8CharacterLength(bytes.data() + i, bytes.size() - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

EncodingVerdict decideEncoding(std::string_view bytes, bool byteOrderMark)
{
    if (isValidUtf8(bytes))
        return {TextEncoding::Utf8, 0};
    std::size_t firstBad = bytes.size();
    std::size_t multiByte = 0;
    std::size_t bad = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8CharacterLength(bytes.data() + i, bytes.size() - i);
        if (length == 0) {
            firstBad = std::min(firstBad, i);
            // With a mark the verdict is already settled, and only the first bad offset is still
            // wanted.
            if (byteOrderMark)
                break;
            // Only one byte is skipped, so a whole character right behind a bad byte still counts.
            // With 3 bad bytes, no multi-byte character and 4 bytes left, at most 2 more could
            // come, and 3 > 2 ends the scan.
            ++bad;
            ++i;
            // Stop once the rest, all of it characters of two bytes, could not even the count.
            if (bad > multiByte + (bytes.size() - i) / 2)
                return {TextEncoding::Windows1251, 0};
            continue;
        }
        if (length > 1)
            ++multiByte;
        i += length;
    }
    // A tie counts as damage: one whole Cyrillic letter and one stray byte give DamagedUtf8.
    if (byteOrderMark || multiByte >= bad)
        return {TextEncoding::DamagedUtf8, firstBad};
    return {TextEncoding::Windows1251, 0};
}

TextPlace placeOf(std::string_view bytes, std::size_t offset)
{
    TextPlace place;
    offset = std::min(offset, bytes.size());
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = bytes[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++place.line;
            place.column = 1;
        } else if (c != '\r' && (static_cast<uint8_t>(c) & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

std::string windows1251ToUtf8(std::string_view bytes)
{
    // The exact output size is summed first, so the writing loop needs no bounds check or
    // reallocation.
    std::size_t size = bytes.size();
    for (const char c : bytes)
        size += kWindows1251ExtraBytes[static_cast<uint8_t>(c)];
    // One spare byte takes the padding of the last four-byte copy.
    std::string out(size + 1, '\0');
    char* o = out.data();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x80) {
            *o++ = static_cast<char>(b);
        } else {
            const Utf8Bytes& utf8 = kWindows1251HighUtf8[b - 0x80];
            // Four bytes are written but only the real length is advanced, so the next character
            // overwrites the padding. A two-byte character at the very end pads the spare byte and
            // the string's own terminator, both with zeros.
            std::memcpy(o, utf8.bytes.data(), utf8.bytes.size());
            o += utf8.length;
        }
        ++i;
    }
    out.resize(size);
    return out;
}

} // namespace vostal
