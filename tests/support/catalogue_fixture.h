#pragma once

// A well-formed catalogue made in the test: every field with a value that names
// its place, so a test can break one field and see exactly what the reader did.

#include <string>
#include <vector>

namespace vostal::test {

// Where each section's fields begin (0-based field positions).
inline constexpr int kMonthFields = 0;
inline constexpr int kMonitorFields = 12;     // 13 x 5
inline constexpr int kMotherboardFields = 77; // 17 x 6
inline constexpr int kScsiFields = 179;       // 4
inline constexpr int kProcessorFields = 183;  // 77 x 5
inline constexpr int kMemoryFields = 568;     // 25 x 4
inline constexpr int kHardDiskFields = 668;   // 12 x 5

struct CatalogueFixture {
    std::vector<std::string> fields;

    // Fields separated by line ends, one field a line.
    std::string text(const std::string& lineEnd = "\n") const
    {
        std::string out;
        for (const std::string& field : fields)
            out += field + lineEnd;
        return out;
    }
};

inline CatalogueFixture makeCatalogueFixture()
{
    CatalogueFixture fixture;
    auto& f = fixture.fields;
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    for (int m = 1; m <= 12; ++m)
        f.push_back(quoted("месяц " + std::to_string(m)));
    const auto goods = [&](const std::string& kind, int index, bool withYear) {
        const std::string id = kind + " " + std::to_string(index);
        f.push_back(quoted(id));
        f.push_back(quoted("описание, " + id));
        f.push_back(std::to_string(100 + index));
        f.push_back("0.5");
        if (withYear)
            f.push_back(std::to_string(index % 10));
    };
    for (int i = 0; i <= 12; ++i)
        goods("monitor", i, true);
    for (int i = 1; i <= 17; ++i) {
        const std::string id = "board " + std::to_string(i);
        for (const char* line : {"", " info", " info2", " info3"})
            f.push_back(quoted(id + line));
        f.push_back(std::to_string(200 + i));
        f.push_back(std::to_string(i % 10));
    }
    for (const char* scsi : {"\"SCSI\"", "\"Mylex AcceleRAID\"", "\"контроллер\"", "390"})
        f.push_back(scsi);
    for (int i = 0; i <= 76; ++i)
        goods("cpu", i, true);
    for (int i = 0; i <= 24; ++i)
        goods("memory", i, false);
    for (int i = 0; i <= 11; ++i)
        goods("disk", i, true);
    return fixture;
}

} // namespace vostal::test
