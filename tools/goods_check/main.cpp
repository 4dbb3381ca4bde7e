// goods-check: reads a catalogue file with the game's own reader, so a player
// or maintainer who edits Goods.txt learns of a fault before starting the game.
//
//   goods-check [--dump] [--lint] FILE
//   goods-check --help
//
// Prints "OK: 728 fields" and exits 0 when the file reads; with --dump, every
// value read first, one entry a line, tab-separated. On a fault prints the
// game's own message to standard error and exits 1.
//
// With --lint it also measures every description in the game's font against
// the shop box that shows it and checks every price against the starting
// money; it prints each finding, one a line, and exits 1 if there was any.

#include "core/catalogue_reader.h"
#include "core/game_state.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QString>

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

// The shop's boxes that show a description, in pixels of the game's layout.
// Text1(k): the one-line description box of a component page (353 x 19); its
// frame and text margins leave this much for the text.
constexpr int kText1TextWidth = 345;
// Text2(0): the motherboard description box (185 x 73); its lines wrap within
// this width and this many lines show.
constexpr int kText2TextWidth = 177;
constexpr int kText2Lines = 5;
// Label4(1): the SCSI label on the case page (225 x 37), word-wrapped.
constexpr int kLabel4Width = 225;
constexpr int kLabel4Height = 37;
// What the restock writes before the SCSI description, on a line of its own.
const char* const kScsiPrefix = "У вас есть контроллер Mylex AcceleRAID: ";
// The money a game starts with: a dearer part could never be bought.
constexpr int kStartingMoney = 1000;

// The game's UI font, as ui/services/look.cpp sets it; the tool links no widgets.
QFont gameFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

class Linter {
public:
    explicit Linter(const QFont& font) : metrics_(font) {}

    int findings() const { return findings_; }
    int descriptions() const { return descriptions_; }
    int prices() const { return prices_; }

    template <typename Items>
    void checkComponents(std::string_view section, const Items& items)
    {
        for (long i = Items::lower; i <= Items::upper; ++i) {
            const vostal::GoodsItem& item = items[i];
            const int width = metrics_.horizontalAdvance(QString::fromStdString(item.Info));
            ++descriptions_;
            if (width > kText1TextWidth)
                report(section, i, item,
                       "description is " + std::to_string(width) + " px wide, Text1 shows " +
                           std::to_string(kText1TextWidth) + " px");
            checkPrice(section, i, item);
        }
    }

    void checkMotherboards(const vostal::GameState& state)
    {
        using Boards = decltype(state.Motherboards);
        for (long i = Boards::lower; i <= Boards::upper; ++i) {
            const vostal::GoodsItem& board = state.Motherboards[i];
            // The box shows Info, Info2 and Info3 each from a new line.
            const QRect box =
                wrapped(kText2TextWidth, QString::fromStdString(board.Info + '\n' + board.Info2 + '\n' + board.Info3));
            const int lines = linesIn(box);
            const int widest = box.width();
            ++descriptions_;
            if (lines > kText2Lines)
                report("motherboard", i, board,
                       "description takes " + std::to_string(lines) + " lines, Text2 shows " +
                           std::to_string(kText2Lines));
            if (widest > kText2TextWidth)
                report("motherboard", i, board,
                       "a word runs " + std::to_string(widest) + " px wide, Text2 wraps at " +
                           std::to_string(kText2TextWidth) + " px");
            checkPrice("motherboard", i, board);
        }
    }

    void checkScsi(const vostal::GoodsItem& scsi)
    {
        const QRect box = wrapped(kLabel4Width, QString::fromUtf8(kScsiPrefix) + QLatin1Char('\n') +
                                                    QString::fromStdString(scsi.Info2));
        ++descriptions_;
        if (box.height() > kLabel4Height || box.width() > kLabel4Width)
            report("scsi", 0, scsi,
                   "the label with its description is " + std::to_string(box.width()) + " x " +
                       std::to_string(box.height()) + " px, Label4(1) shows " + std::to_string(kLabel4Width) + " x " +
                       std::to_string(kLabel4Height));
        checkPrice("scsi", 0, scsi);
    }

private:
    QRect wrapped(int width, const QString& text) const
    {
        return metrics_.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
    }

    // A wrapped line is taller than lineSpacing() (its ascent and descent round
    // up), so a line is counted by the height of one measured line.
    int linesIn(const QRect& box) const
    {
        const int lineHeight = wrapped(kText2TextWidth, QStringLiteral("Ay")).height();
        return (box.height() + lineHeight / 2) / lineHeight;
    }

    void checkPrice(std::string_view section, long index, const vostal::GoodsItem& item)
    {
        ++prices_;
        if (item.Price > kStartingMoney)
            report(section, index, item,
                   "price $" + std::to_string(item.Price) + " is above the starting money $" +
                       std::to_string(kStartingMoney));
    }

    void report(std::string_view section, long index, const vostal::GoodsItem& item, const std::string& what)
    {
        ++findings_;
        std::cout << section << ' ' << index << " \"" << item.Name << "\": " << what << '\n';
    }

    QFontMetrics metrics_;
    int findings_ = 0;
    int descriptions_ = 0;
    int prices_ = 0;
};

int lint(const vostal::GameState& state, int argc, char* argv[])
{
    // Measuring text needs a font database, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QFont font = gameFont();
    const QString family = QFontInfo(font).family();
    if (family != font.family())
        std::cerr << "note: " << font.family().toStdString() << " is not installed; measuring in "
                  << family.toStdString() << ", the widths differ from the game's\n";

    Linter linter(font);
    linter.checkComponents("monitor", state.Monitors);
    linter.checkMotherboards(state);
    linter.checkScsi(state.ScsiController);
    linter.checkComponents("processor", state.Processors);
    linter.checkComponents("memory", state.MemoryModules);
    linter.checkComponents("harddisk", state.HardDisks);
    if (linter.findings() > 0) {
        std::cout << linter.findings() << (linter.findings() == 1 ? " finding\n" : " findings\n");
        return 1;
    }
    std::cout << "OK: " << linter.descriptions() << " descriptions fit their boxes, " << linter.prices()
              << " prices within $" << kStartingMoney << '\n';
    return 0;
}

// Installed, the program is vostal-goods-check: it names itself as it was started.
void printUsage(std::ostream& out, const char* argv0)
{
    const std::string_view path = argv0 != nullptr && *argv0 != '\0' ? argv0 : "goods-check";
    const std::string_view name = path.substr(path.find_last_of('/') + 1);
    out << "usage: " << name << " [--dump] [--lint] FILE\n"
        << "Checks a Vostal catalogue (Goods.txt) with the game's own reader.\n"
        << "  --dump  print every value read, one entry a line\n"
        << "  --lint  report descriptions that do not fit their shop boxes and prices above $1000\n"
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

    vostal::GameState state;
    if (const auto error = vostal::loadCatalogueFile(path, state)) {
        std::cerr << error->message() << '\n';
        return 1;
    }
    if (withDump)
        dump(state);
    std::cout << "OK: " << vostal::kCatalogueFieldCount << " fields\n";
    if (withLint)
        return lint(state, argc, argv);
    return 0;
}
