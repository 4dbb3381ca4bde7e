// goods-check: reads a catalogue file with the game's own reader, so a player
// or maintainer who edits Goods.txt learns of a fault before starting the game.
//
//   goods-check [--dump] [--lint] FILE
//   goods-check --help
//
// Prints "OK: 728 fields" and exits 0 when the file reads and nothing in it looks
// wrong; with --dump, every value read first, one entry a line, tab-separated.
// When the game cannot read it, prints the game's own message to standard error
// and exits 1. When the game reads it but a value is most likely a mistake (the
// format reads text in a number field as 0 and ignores what follows the last
// field), prints each finding with its line and exits 1.
//
// With --lint it also measures every name and description in the game's font
// against the shop box that shows it and checks every price against the
// starting money.

#include "core/catalogue_reader.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "tools/goods_check/catalogue_lint.h"
#include "ui/look/game_font.h"
#include "ui/look/twips.h"
#include "ui/shop/upgrade_layout.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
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

using vostal::CatalogueSection;
using vostal::CatalogueValue;
using vostal::goods_check::CatalogueFinding;

// A value's or a section's English name, as the findings and the dump write it.
std::string englishName(CatalogueSection section, CatalogueValue value)
{
    return std::string(vostal::catalogueNames(section, value).english);
}

void dumpEntry(CatalogueSection section, long index, const vostal::GoodsItem& item)
{
    std::cout << vostal::catalogueNames(section).english << '\t' << index << '\t' << item.Name << '\t' << item.Info
              << '\t' << item.Info2 << '\t' << item.Info3 << '\t' << item.Price << '\t' << shortestDouble(item.Chance)
              << '\t' << static_cast<int>(item.MinYear) << '\n';
}

template <typename Items>
void dumpSection(CatalogueSection section, const Items& items)
{
    for (long i = Items::lower; i <= Items::upper; ++i)
        dumpEntry(section, i, items[i]);
}

void dump(const vostal::GameCatalogue& catalogue)
{
    for (long month = 1; month <= 12; ++month) {
        vostal::GoodsItem entry;
        entry.Name = catalogue.MonthNames[month];
        dumpEntry(CatalogueSection::Month, month, entry);
    }
    dumpSection(CatalogueSection::Monitor, catalogue.Monitors);
    dumpSection(CatalogueSection::Motherboard, catalogue.Motherboards);
    dumpEntry(CatalogueSection::Scsi, 0, catalogue.ScsiController);
    dumpSection(CatalogueSection::Processor, catalogue.Processors);
    dumpSection(CatalogueSection::Memory, catalogue.MemoryModules);
    dumpSection(CatalogueSection::HardDisk, catalogue.HardDisks);
}

// What the shop shows of each text, in pixels of the game's layout (twips at
// 15 a pixel), less what the controls take for themselves in the game's style:
// a sunken frame of 2 pixels on each side; in a list, a vertical scroll bar of
// 16 (a list gets one as soon as its rows outgrow it, and a page of offers or a
// long owned list does) and a text margin of 1 on each side of a row; in a
// one-line text box, a margin of 2 on each side; in the motherboard's box, a
// document margin of 2 on each side.
constexpr int kFrame = 2;
constexpr int kScrollBar = 16;
constexpr int kRowMargin = 1;
constexpr int kLineEditMargin = 2;
constexpr int kText2DocumentMargin = 2;

constexpr int listTextWidth(const vostal::ui::TwipsPlace& list)
{
    return vostal::ui::twipsToPixels(list.width) - 2 * kFrame - kScrollBar - 2 * kRowMargin;
}

namespace layout = vostal::ui::upgrade_layout;
static_assert(layout::kList2.width == layout::kList3.width, "the offer and owned lists show names alike");
// List2(k) and List3(k): a monitor, processor, memory module or hard disk name.
constexpr int kComponentNameWidth = listTextWidth(layout::kList2);
// List4(0): a motherboard's name.
constexpr int kBoardNameWidth = listTextWidth(layout::kList4);
// Text1(k): the one-line description box of a component page.
constexpr int kText1TextWidth = vostal::ui::twipsToPixels(layout::kText1.width) - 2 * kFrame - 2 * kLineEditMargin;
// Text2(0): each of a board's three description lines stands on a line of its own.
constexpr int kText2TextWidth = vostal::ui::twipsToPixels(layout::kText2.width) - 2 * kFrame - 2 * kText2DocumentMargin;
// Label4(1): the SCSI label on the case page, word-wrapped.
constexpr int kLabel4Width = vostal::ui::twipsToPixels(layout::kLabel4Owned.width);
constexpr int kLabel4Height = vostal::ui::twipsToPixels(layout::kLabel4Owned.height);
// What the restock writes before the SCSI description, on a line of its own.
const char* const kScsiPrefix = "У вас есть контроллер Mylex AcceleRAID: ";
// A part dearer than the money a game starts with could never be bought.
using vostal::kStartingMoney;

// Where each entry's values stand in the file, to name the line of a finding.
class FieldLines {
public:
    explicit FieldLines(const vostal::CatalogueReport& report)
    {
        for (const vostal::CatalogueField& field : report.fields)
            lines_[key(field.section, field.index, field.value)] = field.line;
    }

    int line(CatalogueSection section, long index, CatalogueValue value) const
    {
        const auto found = lines_.find(key(section, index, value));
        return found == lines_.end() ? 0 : found->second;
    }

private:
    static long key(CatalogueSection section, long index, CatalogueValue value)
    {
        return (long(section) * 100 + index) * 10 + long(value);
    }

    std::map<long, int> lines_;
};

class Linter {
public:
    Linter(const QFont& font, const FieldLines& lines, std::vector<CatalogueFinding>& findings)
        : metrics_(font), wrapMetrics_(font), lines_(lines), findings_(findings)
    {
    }

    int names() const { return names_; }
    int descriptions() const { return descriptions_; }
    int prices() const { return prices_; }

    template <typename Items>
    void checkComponents(CatalogueSection section, const Items& items)
    {
        for (long i = Items::lower; i <= Items::upper; ++i) {
            const vostal::GoodsItem& item = items[i];
            checkName(section, i, item, kComponentNameWidth, "List2 and List3 show");
            ++descriptions_;
            const int width = widthOf(item.Info);
            if (width > kText1TextWidth)
                report(section, i, CatalogueValue::Info, item,
                       englishName(section, CatalogueValue::Info) + " is " + std::to_string(width) +
                           " px wide, Text1 shows " + std::to_string(kText1TextWidth) + " px");
            checkPrice(section, i, item);
        }
    }

    void checkMotherboards(const vostal::GameCatalogue& catalogue)
    {
        using Boards = decltype(catalogue.Motherboards);
        for (long i = Boards::lower; i <= Boards::upper; ++i) {
            const vostal::GoodsItem& board = catalogue.Motherboards[i];
            checkName(CatalogueSection::Motherboard, i, board, kBoardNameWidth, "List4 shows");
            ++descriptions_;
            const std::pair<CatalogueValue, const std::string*> lines[] = {{CatalogueValue::Info, &board.Info},
                                                                           {CatalogueValue::Info2, &board.Info2},
                                                                           {CatalogueValue::Info3, &board.Info3}};
            for (int n = 0; n < 3; ++n) {
                const int width = widthOf(*lines[n].second);
                if (width > kText2TextWidth)
                    report(CatalogueSection::Motherboard, i, lines[n].first, board,
                           englishName(CatalogueSection::Motherboard, lines[n].first) + " is " + std::to_string(width) +
                               " px wide, a line of Text2 holds " + std::to_string(kText2TextWidth) + " px");
            }
            checkPrice(CatalogueSection::Motherboard, i, board);
        }
    }

    void checkScsi(const vostal::GoodsItem& scsi)
    {
        const QRect box = wrapMetrics_.boundingRect(QRect(0, 0, kLabel4Width, 10000), Qt::TextWordWrap,
                                                    QString::fromUtf8(kScsiPrefix) + QLatin1Char('\n') +
                                                        QString::fromStdString(scsi.Info2));
        ++descriptions_;
        if (box.height() > kLabel4Height || box.width() > kLabel4Width)
            report(CatalogueSection::Scsi, 0, CatalogueValue::Info2, scsi,
                   "the label with its description is " + std::to_string(box.width()) + " x " +
                       std::to_string(box.height()) + " px, Label4(1) shows " + std::to_string(kLabel4Width) + " x " +
                       std::to_string(kLabel4Height));
        checkPrice(CatalogueSection::Scsi, 0, scsi);
    }

private:
    // What a row or a line takes when drawn, rounded up to whole pixels.
    int widthOf(const std::string& text) const
    {
        return int(std::ceil(metrics_.horizontalAdvance(QString::fromStdString(text))));
    }

    void checkName(CatalogueSection section, long index, const vostal::GoodsItem& item, int room, const char* list)
    {
        ++names_;
        const int width = widthOf(item.Name);
        if (width > room)
            report(section, index, CatalogueValue::Name, item,
                   englishName(section, CatalogueValue::Name) + " is " + std::to_string(width) + " px wide, " + list +
                       ' ' + std::to_string(room) + " px");
    }

    void checkPrice(CatalogueSection section, long index, const vostal::GoodsItem& item)
    {
        ++prices_;
        if (item.Price > kStartingMoney)
            report(section, index, CatalogueValue::Price, item,
                   englishName(section, CatalogueValue::Price) + " $" + std::to_string(item.Price) +
                       " is above the starting money $" + std::to_string(kStartingMoney));
    }

    void report(CatalogueSection section, long index, CatalogueValue value, const vostal::GoodsItem& item,
                const std::string& what)
    {
        const std::string& name = section == CatalogueSection::Scsi ? item.Info : item.Name;
        findings_.push_back(
            {lines_.line(section, index, value), vostal::goods_check::entryName(section, index, name), what});
    }

    QFontMetricsF metrics_;
    QFontMetrics wrapMetrics_;
    const FieldLines& lines_;
    std::vector<CatalogueFinding>& findings_;
    int names_ = 0;
    int descriptions_ = 0;
    int prices_ = 0;
};

// Measures every name and description against the box that shows it and every
// price against the starting money; returns the summary of a clean catalogue.
std::string lint(const vostal::GameCatalogue& catalogue, const vostal::CatalogueReport& report,
                 std::vector<CatalogueFinding>& findings, int argc, char* argv[])
{
    // Measuring text needs a font database, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QFont font = vostal::ui::uiFont();
    const QString family = QFontInfo(font).family();
    if (family != font.family())
        std::cerr << "note: " << font.family().toStdString() << " is not installed; measuring in "
                  << family.toStdString() << ", the widths differ from the game's\n";

    const FieldLines lines(report);
    Linter linter(font, lines, findings);
    linter.checkComponents(CatalogueSection::Monitor, catalogue.Monitors);
    linter.checkMotherboards(catalogue);
    linter.checkScsi(catalogue.ScsiController);
    linter.checkComponents(CatalogueSection::Processor, catalogue.Processors);
    linter.checkComponents(CatalogueSection::Memory, catalogue.MemoryModules);
    linter.checkComponents(CatalogueSection::HardDisk, catalogue.HardDisks);
    return "OK: " + std::to_string(linter.names()) + " names and " + std::to_string(linter.descriptions()) +
           " descriptions fit their boxes, " + std::to_string(linter.prices()) + " prices within $" +
           std::to_string(kStartingMoney);
}

// A shifted field makes every later one wrong: the first findings say where.
constexpr std::size_t kFindingsShown = 20;

int printFindings(const std::vector<CatalogueFinding>& findings)
{
    for (std::size_t i = 0; i < std::min(findings.size(), kFindingsShown); ++i)
        std::cout << findings[i].text() << '\n';
    if (findings.size() > kFindingsShown)
        std::cout << "... and " << findings.size() - kFindingsShown << " more\n";
    std::cout << findings.size() << (findings.size() == 1 ? " finding\n" : " findings\n");
    return 1;
}

// Installed, the program is vostal-goods-check: it names itself as it was started.
void printUsage(std::ostream& out, const char* argv0)
{
    const std::string_view path = argv0 != nullptr && *argv0 != '\0' ? argv0 : "goods-check";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    out << "usage: " << name << " [--dump] [--lint] FILE\n"
        << "Checks a Vostal catalogue (Goods.txt) with the game's own reader. Prints the\n"
        << "game's message if the game cannot read it, else each likely mistake with its\n"
        << "line: text in a price, chance or year (read as 0), a price of 0 or below, a\n"
        << "chance outside 0..1, a name or description that is a bare number, text after\n"
        << "a closing quote, a year after a memory module or the SCSI controller, anything\n"
        << "after the last hard disk.\n"
        << "  --dump  print every value read, one entry a line\n"
        << "  --lint  also report names wider than their lists, descriptions wider than\n"
        << "          their boxes (a board's three lines one line each) and prices above\n"
        << "          the starting $1000\n"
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
    bool withLint = false;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--help") {
            printUsage(std::cout, argv[0]);
            return 0;
        }
        if (arg == "--dump" && !withDump)
            withDump = true;
        else if (arg == "--lint" && !withLint)
            withLint = true;
        else if (path.empty() && (arg.empty() || arg.front() != '-'))
            path = arg;
        else
            return usage(argv[0]);
    }
    if (path.empty())
        return usage(argv[0]);

    vostal::GameCatalogue catalogue;
    vostal::CatalogueReport report;
    if (const auto error = vostal::loadCatalogueFile(path, catalogue, &report)) {
        std::cerr << error->message() << '\n';
        return 1;
    }
    if (withDump)
        dump(catalogue);
    std::vector<CatalogueFinding> findings = vostal::goods_check::findCatalogueFaults(report);
    const std::string lintSummary = withLint ? lint(catalogue, report, findings, argc, argv) : std::string();
    if (!findings.empty())
        return printFindings(findings);
    std::cout << "OK: " << vostal::kCatalogueFieldCount << " fields\n";
    if (withLint)
        std::cout << lintSummary << '\n';
    return 0;
}
