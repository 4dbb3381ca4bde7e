// The catalogue the game ships: its shape, not its wording.

#include "core/catalogue_reader.h"

#include <QtTest>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

using namespace vostal;

namespace {

template <typename Items>
void checkGoods(const char* section, const Items& items, bool withYear)
{
    int offeredAtOpening = 0;
    for (long i = Items::lower; i <= Items::upper; ++i) {
        const GoodsItem& item = items[i];
        const QByteArray where = QByteArray(section) + " " + QByteArray::number(int(i));
        QVERIFY2(!item.Name.empty() && !item.Info.empty(), where);
        QVERIFY2(item.Name.find('"') == std::string::npos, where);
        QVERIFY2(item.Price > 0 && item.Price < 5000, where);
        QVERIFY2(item.Chance > 0.0 && item.Chance < 1.0, where);
        QVERIFY2(item.MinYear <= 12, where);
        if (!withYear)
            QVERIFY2(item.MinYear == 0, where);
        // With every chance forced to 1, what the opening year (2002) offers.
        if (item.MinYear <= 2)
            ++offeredAtOpening;
    }
    QVERIFY2(offeredAtOpening >= 3, section);
    QVERIFY2(items[Items::lower].MinYear == 0, section);
}

// The first years (MinYear) that the section's entries carry.
template <typename Items>
std::set<int> firstYears(const Items& items)
{
    std::set<int> years;
    for (long i = Items::lower; i <= Items::upper; ++i)
        years.insert(items[i].MinYear);
    return years;
}

template <typename Items>
void checkPrices(const char* section, const Items& items)
{
    for (long i = Items::lower; i <= Items::upper; ++i) {
        const QByteArray where =
            QByteArray(section) + " " + QByteArray::number(int(i)) + " costs " + QByteArray::number(items[i].Price);
        QVERIFY2(items[i].Price <= 1000, where);
    }
}

const char* const kShippedCatalogue = VOSTAL_SOURCE_DIR "/data/Goods.txt";

std::string shippedBytes()
{
    std::ifstream in(kShippedCatalogue, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped text in Windows-1251, as iconv writes it: its letters beyond ASCII
// are the 64 of А..я, 0xC0..0xFF there. Empty if it holds another one.
std::string inWindows1251(const std::string& utf8)
{
    std::string bytes;
    for (const char32_t c : QString::fromStdString(utf8).toUcs4()) {
        if (c < 0x80)
            bytes += char(c);
        else if (c >= 0x410 && c <= 0x44F)
            bytes += char(0xC0 + (c - 0x410));
        else
            return {};
    }
    return bytes;
}

// Every value read, one entry a line.
std::vector<std::string> valuesOf(const GameCatalogue& catalogue)
{
    std::vector<std::string> values;
    const auto add = [&values](const GoodsItem& item) {
        values.push_back(item.Name + '|' + item.Info + '|' + item.Info2 + '|' + item.Info3 + '|' +
                         std::to_string(item.Price) + '|' + std::to_string(item.Chance) + '|' +
                         std::to_string(item.MinYear));
    };
    for (long m = 1; m <= 12; ++m)
        values.push_back(catalogue.MonthNames[m]);
    const auto addAll = [&add](const auto& items) {
        for (long i = items.lower; i <= items.upper; ++i)
            add(items[i]);
    };
    addAll(catalogue.Monitors);
    addAll(catalogue.Motherboards);
    add(catalogue.ScsiController);
    addAll(catalogue.Processors);
    addAll(catalogue.MemoryModules);
    addAll(catalogue.HardDisks);
    return values;
}

// The line of the byte at offset, counting LF line ends (the shipped file's).
int lineAt(const std::string& bytes, std::size_t offset)
{
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(offset), '\n'));
}

} // namespace

class TestShippedCatalogue : public QObject {
    Q_OBJECT

private slots:
    void readsWholeWithSensibleValues()
    {
        GameCatalogue catalogue;
        const auto error = loadCatalogueFile(kShippedCatalogue, catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(catalogue.MonthNames[1], std::string("января"));
        QCOMPARE(catalogue.MonthNames[12], std::string("декабря"));
        checkGoods("monitor", catalogue.Monitors, true);
        checkGoods("processor", catalogue.Processors, true);
        checkGoods("memory", catalogue.MemoryModules, false);
        checkGoods("harddisk", catalogue.HardDisks, true);
        for (long i = 1; i <= 17; ++i) {
            const GoodsItem& board = catalogue.Motherboards[i];
            QVERIFY(!board.Name.empty() && !board.Info.empty() && !board.Info2.empty() && !board.Info3.empty());
            QVERIFY(board.Price > 0);
        }
        QCOMPARE(catalogue.ScsiName(), std::string("Mylex AcceleRAID"));
        QVERIFY(!catalogue.ScsiInfo().empty());
        QVERIFY(catalogue.ScsiPrice() > 0);
    }

    // The shop's clock runs for years: each of 2002..2010 brings something new
    // in the sections that have a year.
    void somethingNewInEveryYear()
    {
        GameCatalogue catalogue;
        const auto error = loadCatalogueFile(kShippedCatalogue, catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        const std::pair<const char*, std::set<int>> sections[] = {
            {"monitor", firstYears(catalogue.Monitors)},
            {"processor", firstYears(catalogue.Processors)},
            {"harddisk", firstYears(catalogue.HardDisks)},
        };
        for (const auto& [section, years] : sections) {
            for (int year = 2; year <= 10; ++year) {
                const QByteArray where = QByteArray(section) + ": nothing first offered in 20" +
                                         QByteArray::number(year).rightJustified(2, '0');
                QVERIFY2(years.count(year) == 1, where);
            }
        }
    }

    // A game starts with $1000 and earns nothing in the shop: a dearer part could never be bought.
    void everyPriceWithinTheStartingMoney()
    {
        GameCatalogue catalogue;
        const auto error = loadCatalogueFile(kShippedCatalogue, catalogue);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        checkPrices("monitor", catalogue.Monitors);
        checkPrices("motherboard", catalogue.Motherboards);
        QVERIFY2(catalogue.ScsiPrice() <= 1000, "scsi");
        checkPrices("processor", catalogue.Processors);
        checkPrices("memory", catalogue.MemoryModules);
        checkPrices("harddisk", catalogue.HardDisks);
    }

    // The game tells a Windows-1251 file from a damaged UTF-8 one: the shipped file
    // converted to Windows-1251 reads as the same catalogue.
    void readsTheSameInWindows1251()
    {
        const std::string utf8 = shippedBytes();
        const std::string windows1251 = inWindows1251(utf8);
        QVERIFY2(!windows1251.empty(), "the shipped catalogue has a letter Windows-1251 lacks");
        QVERIFY(windows1251 != utf8);
        GameCatalogue fromUtf8;
        GameCatalogue fromWindows1251;
        QVERIFY(!readCatalogue(utf8, "Goods.txt", fromUtf8));
        const auto error = readCatalogue(windows1251, "Goods.txt", fromWindows1251);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(fromWindows1251.MonthNames[1], std::string("января"));
        QVERIFY(valuesOf(fromWindows1251) == valuesOf(fromUtf8));
    }

    // Any one byte of the shipped file damaged so that the file is no longer UTF-8
    // is refused on the damaged byte's line, never read as Windows-1251: 0xFF put
    // anywhere, 0x80 in place of a byte that is not a continuation byte, a byte of
    // a Cyrillic letter deleted. A NUL byte anywhere is refused as UTF-16 or UTF-32.
    void everyDamagedByteIsRefused()
    {
        const std::string shipped = shippedBytes();
        const auto refusedAt = [](const std::string& damaged, std::size_t offset, CatalogueFault fault) {
            GameCatalogue catalogue;
            const auto error = readCatalogue(damaged, "Goods.txt", catalogue);
            // The byte itself, or a lead byte just before it that it leaves alone: on the same line.
            return error && error->fault == fault && error->line == lineAt(damaged, offset);
        };
        for (std::size_t offset = 0; offset < shipped.size(); ++offset) {
            const auto original = static_cast<unsigned char>(shipped[offset]);
            const QByteArray where = "byte " + QByteArray::number(qulonglong(offset));
            std::string damaged = shipped;
            damaged[offset] = '\xFF';
            QVERIFY2(refusedAt(damaged, offset, CatalogueFault::DamagedText), where + " made 0xFF");
            damaged[offset] = '\0';
            QVERIFY2(refusedAt(damaged, offset, CatalogueFault::WideText), where + " made NUL");
            if ((original & 0xC0) != 0x80) {
                damaged[offset] = '\x80';
                QVERIFY2(refusedAt(damaged, offset, CatalogueFault::DamagedText), where + " made 0x80");
            }
            if (original >= 0x80) {
                damaged = shipped;
                damaged.erase(offset, 1);
                QVERIFY2(refusedAt(damaged, std::min(offset, damaged.size() - 1), CatalogueFault::DamagedText),
                         where + " deleted");
            }
        }
    }

    void refusedInUtf16()
    {
        const QString text = QString::fromStdString(shippedBytes());
        QByteArray utf16("\xFF\xFE");
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        GameCatalogue catalogue;
        const auto error = readCatalogue(utf16.toStdString(), "Goods.txt", catalogue);
        QVERIFY(error);
        QCOMPARE(error->fault, CatalogueFault::WideText);
        QVERIFY(error->byteOrderMark);
    }
};

QTEST_APPLESS_MAIN(TestShippedCatalogue)
#include "test_shipped_catalogue.moc"
