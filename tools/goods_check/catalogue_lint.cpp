/*
 * Turns the fields recorded while a catalogue was read into a list of likely mistakes. One pass
 * over the fields applies three independent checks to each: its text against its kind, leftovers
 * after its closing quote, and a surplus number right after it. Every finding takes its line from
 * the field and its entry's name from neighbouring fields. Nothing is changed or printed here, and
 * findings keep the order of the fields.
 */
#include "tools/goods_check/catalogue_lint.h"

#include <algorithm>
#include <optional>

namespace vostal::goods_check {

namespace {

using Section = CatalogueSection;
using Value = CatalogueValue;

std::string valueName(Section section, Value value)
{
    return std::string(catalogueNames(section, value).english);
}

// Decides which check a field gets: these kinds go to numberFault, all others are reported when
// they hold a bare number.
bool isNumberValue(Value value)
{
    return value == Value::Price || value == Value::Chance || value == Value::Year;
}

// `monitor 1 "LG Flatron"`: the entry of field i, named by its name as read (the
// SCSI controller by the name the shop shows).
std::string entryOf(const std::vector<CatalogueField>& fields, std::size_t i)
{
    const CatalogueField& field = fields[i];
    const Value naming = field.section == Section::Scsi ? Value::Info : Value::Name;
    std::string name;
    // The name may stand before or after field i, so up to six fields back and five ahead are
    // searched. The start is clamped because i is unsigned: i = 2 would otherwise wrap to a huge
    // index.
    const std::size_t first = i >= 6 ? i - 6 : 0;
    for (std::size_t j = first; j < std::min(fields.size(), i + 6); ++j) {
        const CatalogueField& other = fields[j];
        // Section and index must both match, or a neighbouring entry's name inside the window
        // would be taken. With no match the name stays empty and the finding shows "".
        if (other.section == field.section && other.index == field.index && other.value == naming)
            name = other.text;
    }
    return entryName(field.section, field.index, name);
}

// A number field's finding, if any: text where a number belongs, or a price or
// chance out of its sense.
std::optional<std::string> numberFault(const CatalogueField& field)
{
    const std::string noun = valueName(field.section, field.value);
    // Empty text passes this test, but an empty price or chance still meets its range check below.
    if (!field.text.empty() && !isCatalogueNumber(field.text))
        return noun + " \"" + field.text + "\" is not a number, read as 0";
    if (field.value == Value::Price) {
        const long long price = catalogueWholeNumber(field.text);
        if (price <= 0)
            return "price $" + std::to_string(price) + ": a price must be above $0";
    }
    if (field.value == Value::Chance) {
        // Both bounds are allowed: 0 and 1 pass, 1.5 is reported. A year gets no range check.
        const double chance = catalogueChance(field.text);
        if (chance < 0.0 || chance > 1.0)
            return "chance " + field.text + " is outside 0..1";
    }
    return std::nullopt;
}

// Memory modules and the SCSI controller have no year: a bare number on the same
// line right after the last value of their entry is most likely one, and shifts
// every later field.
std::optional<std::string> strayYear(const std::vector<CatalogueField>& fields, std::size_t i)
{
    const CatalogueField& field = fields[i];
    const bool memoryEnd = field.section == Section::Memory && field.value == Value::Chance;
    const bool scsiEnd = field.section == Section::Scsi && field.value == Value::Price;
    if ((!memoryEnd && !scsiEnd) || i + 1 >= fields.size())
        return std::nullopt;
    const CatalogueField& next = fields[i + 1];
    // An entry that starts on a new line is not suspected. A memory line ending in chance 0.5 and
    // then 1999 is reported, since 1999 shares the line of the chance.
    if (next.line != field.line || !isCatalogueNumber(next.text))
        return std::nullopt;
    if (memoryEnd)
        return "a year \"" + next.text + "\" after the chance, but memory modules have no year";
    return "a year \"" + next.text + "\" after the price, but the SCSI controller has no year";
}

} // namespace

std::string CatalogueFinding::text() const
{
    return "line " + std::to_string(line) + ": " + (where.empty() ? std::string() : where + ": ") + what;
}

std::string entryName(CatalogueSection section, long index, const std::string& name)
{
    std::string where(catalogueNames(section).english);
    if (section != Section::Scsi)
        where += ' ' + std::to_string(index);
    return where + " \"" + name + '"';
}

std::vector<CatalogueFinding> findCatalogueFaults(const CatalogueReport& report)
{
    std::vector<CatalogueFinding> findings;
    const std::vector<CatalogueField>& fields = report.fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const CatalogueField& field = fields[i];
        std::optional<std::string> what;
        if (isNumberValue(field.value))
            what = numberFault(field);
        else if (isCatalogueNumber(field.text))
            what = valueName(field.section, field.value) + " \"" + field.text +
                   "\" is a bare number: a field missing or one too many before it?";
        if (what)
            findings.push_back({field.line, entryOf(fields, i), *what});
        if (!field.afterQuote.empty())
            findings.push_back({field.line, entryOf(fields, i),
                                valueName(field.section, field.value) + " \"" + field.text + "\" is followed by \"" +
                                    field.afterQuote +
                                    "\" after its closing quote, which is ignored: a quote missing?"});
        if (const auto year = strayYear(fields, i))
            findings.push_back({field.line, entryOf(fields, i), *year});
    }
    // Zero means nothing followed the last field. This finding concerns the file, so its entry is
    // left empty and text() drops that part.
    if (report.trailingLine != 0)
        findings.push_back(
            {report.trailingLine, "", "the file goes on after the last hard disk: a field too many earlier?"});
    return findings;
}

} // namespace vostal::goods_check
