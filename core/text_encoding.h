#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vostal {

// The mark some editors write at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The catalogue may be saved by any editor a player has: UTF-8 (with or without
// a byte-order mark) or the old Russian Windows code page. The reader decides
// with decideEncoding on the part it reads and converts each field it keeps.
bool isValidUtf8(std::string_view bytes);
std::string windows1251ToUtf8(std::string_view bytes);

enum class TextEncoding { Utf8, Windows1251, DamagedUtf8 };

struct EncodingVerdict {
    TextEncoding encoding = TextEncoding::Utf8;
    std::size_t firstBadByte = 0; // for damaged UTF-8: the offset of the first byte that is not UTF-8
};

// Valid UTF-8 is UTF-8. Otherwise the bytes are damaged UTF-8 when they hold at
// least as many valid characters of two to four bytes as bytes that are not
// UTF-8, and Windows-1251 when they hold fewer. Russian text in Windows-1251 is
// mostly bytes that cannot be UTF-8 (a small letter is a lead byte that no
// continuation byte follows), while a UTF-8 file with a damaged byte keeps every
// other Cyrillic letter whole. With a UTF-8 byte-order mark, any invalid byte is damage.
EncodingVerdict decideEncoding(std::string_view bytes, bool byteOrderMark);

// A place in a text for a person with an editor: 1-based line (a line ends at
// CR LF, LF or CR) and column (in UTF-8 characters, which the bytes before the
// place must be).
struct TextPlace {
    int line = 1;
    int column = 1;
};
TextPlace placeOf(std::string_view bytes, std::size_t offset);

} // namespace vostal
