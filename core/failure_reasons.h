#pragma once

#include <string>

namespace vostal {

// Why a file could not be read or written, in Russian, from the system's error
// number: the common causes a player can act on are named (no space, no
// permission, a read-only disk, a folder or a file in the way, the size limit, a
// path too long, nothing there); any other gives the system's own words and number.
// Lower case, no full stop: it goes after "Причина: ".
std::string failureReason(int errorNumber);

} // namespace vostal
