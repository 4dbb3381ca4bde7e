#pragma once

// The catalogue's sections and the values of an entry, each with its names: in
// the player's Russian for the reader's messages ("цена монитора № 9") and in
// English for the catalogue checker ("monitor 9 "LG Flatron": price ..."). A
// new value is named here, once for both.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vostal {

enum class CatalogueSection { Month, Monitor, Motherboard, Scsi, Processor, Memory, HardDisk };
enum class CatalogueValue { Name, Info, Info2, Info3, Price, Chance, Year };

struct CatalogueSectionNames {
    CatalogueSection section;
    std::string_view russian; // in the genitive, as it follows a value: "цена монитора"
    std::string_view english; // "monitor"
};

inline constexpr std::array<CatalogueSectionNames, 7> kCatalogueSectionNames = {{
    {CatalogueSection::Month, "месяца", "month"},
    {CatalogueSection::Monitor, "монитора", "monitor"},
    {CatalogueSection::Motherboard, "материнской платы", "motherboard"},
    {CatalogueSection::Scsi, "SCSI-контроллера", "scsi"},
    {CatalogueSection::Processor, "процессора", "processor"},
    {CatalogueSection::Memory, "модуля памяти", "memory"},
    {CatalogueSection::HardDisk, "жёсткого диска", "harddisk"},
}};

// Where a section names a value its own way (a board's three description lines,
// the SCSI controller's internal and shown names), its row stands before the
// row for every other section.
struct CatalogueValueNames {
    CatalogueValue value;
    std::optional<CatalogueSection> only; // the one section the row is for; none: any
    std::string_view russian;
    std::string_view english;
};

inline constexpr std::array<CatalogueValueNames, 11> kCatalogueValueNames = {{
    {CatalogueValue::Name, CatalogueSection::Scsi, "служебное имя", "internal name"},
    {CatalogueValue::Name, std::nullopt, "название", "name"},
    {CatalogueValue::Info, CatalogueSection::Motherboard, "описание (строка 1)", "description line 1"},
    {CatalogueValue::Info, CatalogueSection::Scsi, "название", "shown name"},
    {CatalogueValue::Info, std::nullopt, "описание", "description"},
    {CatalogueValue::Info2, CatalogueSection::Motherboard, "описание (строка 2)", "description line 2"},
    {CatalogueValue::Info2, std::nullopt, "описание", "description"},
    {CatalogueValue::Info3, std::nullopt, "описание (строка 3)", "description line 3"},
    {CatalogueValue::Price, std::nullopt, "цена", "price"},
    {CatalogueValue::Chance, std::nullopt, "вероятность появления", "chance"},
    {CatalogueValue::Year, std::nullopt, "год", "year"},
}};

constexpr const CatalogueSectionNames& catalogueNames(CatalogueSection section)
{
    for (const CatalogueSectionNames& row : kCatalogueSectionNames)
        if (row.section == section)
            return row;
    return kCatalogueSectionNames.front();
}

constexpr const CatalogueValueNames& catalogueNames(CatalogueSection section, CatalogueValue value)
{
    for (const CatalogueValueNames& row : kCatalogueValueNames)
        if (row.value == value && (!row.only || *row.only == section))
            return row;
    return kCatalogueValueNames.front();
}

// Every section, and every value in every section, has its names.
static_assert([] {
    for (const CatalogueSectionNames& section : kCatalogueSectionNames) {
        if (catalogueNames(section.section).section != section.section)
            return false;
        for (int value = int(CatalogueValue::Name); value <= int(CatalogueValue::Year); ++value)
            if (catalogueNames(section.section, CatalogueValue(value)).value != CatalogueValue(value))
                return false;
    }
    return kCatalogueSectionNames.size() == std::size_t(CatalogueSection::HardDisk) + 1;
}());

} // namespace vostal
