#pragma once

#include <string>
#include <string_view>

namespace vostal {

// The catalogue may be saved by any editor a player has: UTF-8 (with or without
// a byte-order mark) or the old Russian Windows code page. Returns UTF-8 text.
std::string decodeCatalogueText(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);
std::string windows1251ToUtf8(std::string_view bytes);

} // namespace vostal
