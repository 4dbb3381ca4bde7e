#pragma once

#include <algorithm>
#include <initializer_list>

namespace vostal::test {

// Sets every entry of a catalogue section to be offered (chance 1) or never
// (chance 0), whatever the year, so a shop opened on it shows exactly these rows.
template <typename Items>
void offerOnly(Items& items, std::initializer_list<long> offered)
{
    for (long i = Items::lower; i <= Items::upper; ++i) {
        items[i].Chance = std::find(offered.begin(), offered.end(), i) != offered.end() ? 1.0 : 0.0;
        items[i].MinYear = 0;
    }
}

} // namespace vostal::test
