#pragma once

#include <string>
#include <string_view>

namespace vostal {

// The mark some editors write at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The catalogue may be saved by any editor a player has: UTF-8 (with or without
// a byte-order mark) or the old Russian Windows code page. The reader decides
// with isValidUtf8 on the part it reads and converts each field it keeps.
bool isValidUtf8(std::string_view bytes);
std::string windows1251ToUtf8(std::string_view bytes);

} // namespace vostal
