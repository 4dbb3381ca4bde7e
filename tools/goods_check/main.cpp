// goods-check: reads a catalogue file with the game's own reader, so a player
// or maintainer who edits Goods.txt learns of a fault before starting the game.
//
//   goods-check [--dump] FILE
//   goods-check --help
//
// Prints "OK: 728 fields" and exits 0 when the file reads; with --dump, every
// value read first, one entry a line, tab-separated. On a fault prints the
// game's own message to standard error and exits 1.

#include "core/catalogue_reader.h"
#include "core/game_state.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The shortest text that reads back as the same double.
std::string shortestDouble(double value)
{
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::stod(buffer) == value)
            break;
    }
    return buffer;
}

void dumpEntry(std::string_view section, long index, const vostal::GoodsItem& item)
{
    std::cout << section << '\t' << index << '\t' << item.Name << '\t' << item.Info << '\t' << item.Info2 << '\t'
              << item.Info3 << '\t' << item.Price << '\t' << shortestDouble(item.Chance) << '\t'
              << static_cast<int>(item.MinYear) << '\n';
}

template <typename Items>
void dumpSection(std::string_view section, const Items& items)
{
    for (long i = Items::lower; i <= Items::upper; ++i)
        dumpEntry(section, i, items[i]);
}

void dump(const vostal::GameState& state)
{
    for (long month = 1; month <= 12; ++month) {
        vostal::GoodsItem entry;
        entry.Name = state.MonthNames[month];
        dumpEntry("month", month, entry);
    }
    dumpSection("monitor", state.Monitors);
    dumpSection("motherboard", state.Motherboards);
    dumpEntry("scsi", 0, state.ScsiController);
    dumpSection("processor", state.Processors);
    dumpSection("memory", state.MemoryModules);
    dumpSection("harddisk", state.HardDisks);
}

// Installed, the program is vostal-goods-check: it names itself as it was started.
void printUsage(std::ostream& out, const char* argv0)
{
    const std::string_view path = argv0 != nullptr && *argv0 != '\0' ? argv0 : "goods-check";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    out << "usage: " << name << " [--dump] FILE\n"
        << "Checks a Vostal catalogue (Goods.txt) with the game's own reader.\n"
        << "  --dump  print every value read, one entry a line\n"
        << "  --help  print this help and exit\n";
}

int usage(const char* argv0)
{
    printUsage(std::cerr, argv0);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool withDump = false;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--help") {
            printUsage(std::cout, argv[0]);
            return 0;
        }
        if (arg == "--dump" && !withDump)
            withDump = true;
        else if (path.empty() && (arg.empty() || arg.front() != '-'))
            path = arg;
        else
            return usage(argv[0]);
    }
    if (path.empty())
        return usage(argv[0]);

    vostal::GameState state;
    if (const auto error = vostal::loadCatalogueFile(path, state)) {
        std::cerr << error->message() << '\n';
        return 1;
    }
    if (withDump)
        dump(state);
    std::cout << "OK: " << vostal::kCatalogueFieldCount << " fields\n";
    return 0;
}
