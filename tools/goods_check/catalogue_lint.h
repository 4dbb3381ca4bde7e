#pragma once

// What goods-check reports in a catalogue the game reads: the values a
// catalogue's author most likely got wrong, with their lines.

#include "core/catalogue_reader.h"

#include <string>
#include <vector>

namespace vostal::goods_check {

struct CatalogueFinding {
    int line = 0;
    std::string where; // e.g. `monitor 1 "LG Flatron"`; empty when the finding is about the file
    std::string what;

    // "line 14: monitor 1 "LG Flatron": price "795FT" is not a number, read as 0"
    std::string text() const;
};

// An entry as the findings name it: `monitor 1 "LG Flatron"`, `scsi "Mylex"`.
std::string entryName(CatalogueSection section, long index, const std::string& name);

// Text in a number field, a price of 0 or below, a chance outside 0..1, a name
// or description that is a bare number, text after a closing quote, a year where
// the section has none, and anything after the last field, in the order of the file.
std::vector<CatalogueFinding> findCatalogueFaults(const CatalogueReport& report);

} // namespace vostal::goods_check
