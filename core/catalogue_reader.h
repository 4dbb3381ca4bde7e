#pragma once

#include "catalogue_fields.h"
#include "game_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostal {

// Goods.txt holds exactly this many fields: month names, then the monitor,
// motherboard, SCSI, processor, memory and hard disk catalogues.
inline constexpr int kCatalogueFieldCount = 728;

enum class CatalogueFault {
    FileNotFound,
    CannotOpen,
    EndOfFile,
    Overflow,
    DamagedText, // UTF-8 with a byte that is not
    WideText,    // UTF-16 or UTF-32
};

// Why the catalogue could not be read, with enough detail for a player to find
// and mend the place in the file.
struct CatalogueError {
    CatalogueFault fault = CatalogueFault::FileNotFound;
    std::string path;
    int line = 0;               // where the faulty field starts (1-based); 0 when unknown
    int fieldNumber = 0;        // 1..728, the field that could not be read
    std::string fieldMeaning;   // e.g. "год монитора № 9"
    int fieldsRead = 0;         // complete fields before the fault
    std::string value;          // the number as written, for an overflow
    std::string range;          // the allowed range, for an overflow
    int column = 0;             // damaged or wide text: the column of the first bad or NUL byte (1-based)
    int badByte = 0;            // damaged or wide text: that byte's value
    bool byteOrderMark = false; // wide text: told by a UTF-16 or UTF-32 byte-order mark

    // The Russian text shown to the player.
    std::string message() const;
};

// A field as the reader took it, for the catalogue checker.
struct CatalogueField {
    CatalogueSection section = CatalogueSection::Month;
    long index = 0;
    CatalogueValue value = CatalogueValue::Name;
    int line = 0;           // where the field starts
    std::string text;       // as written, decoded, without quotes and outer blanks
    std::string afterQuote; // what stands after a closing quote up to the separator (ignored by the game)
};

// What the checker needs beyond the values: every field read, and whether the
// file goes on after the last one.
struct CatalogueReport {
    std::vector<CatalogueField> fields;
    int trailingLine = 0; // the line where something other than blanks follows the 728th field; 0 if nothing
};

// Reads the catalogue from already loaded bytes: the month names, the five
// catalogues and the SCSI controller. On failure the catalogue holds what was
// read so far. With a report, also records each field as read.
std::optional<CatalogueError> readCatalogue(std::string_view bytes, const std::string& path, GameCatalogue& catalogue,
                                            CatalogueReport* report = nullptr);

// Opens the file at path and reads it as above.
std::optional<CatalogueError> loadCatalogueFile(const std::string& path, GameCatalogue& catalogue,
                                                CatalogueReport* report = nullptr);

// Number fields as the reader takes them, for the catalogue checker: whether a
// text is a decimal number at all (anything else reads as 0), and what it reads
// as in a price or year field and in a chance field.
bool isCatalogueNumber(std::string_view text);
long long catalogueWholeNumber(std::string_view text);
double catalogueChance(std::string_view text);

} // namespace vostal
