// The catalogue the game ships: its shape, not its wording.

#include "core/catalogue_reader.h"

#include <QtTest>

#include <set>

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

} // namespace

class TestShippedCatalogue : public QObject {
    Q_OBJECT

private slots:
    void readsWholeWithSensibleValues()
    {
        GameState state;
        const auto error = loadCatalogueFile(kShippedCatalogue, state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        QCOMPARE(state.MonthNames[1], std::string("января"));
        QCOMPARE(state.MonthNames[12], std::string("декабря"));
        checkGoods("monitor", state.Monitors, true);
        checkGoods("processor", state.Processors, true);
        checkGoods("memory", state.MemoryModules, false);
        checkGoods("harddisk", state.HardDisks, true);
        for (long i = 1; i <= 17; ++i) {
            const GoodsItem& board = state.Motherboards[i];
            QVERIFY(!board.Name.empty() && !board.Info.empty() && !board.Info2.empty() && !board.Info3.empty());
            QVERIFY(board.Price > 0);
        }
        QCOMPARE(state.ScsiName(), std::string("Mylex AcceleRAID"));
        QVERIFY(!state.ScsiInfo().empty());
        QVERIFY(state.ScsiPrice() > 0);
    }

    // The shop's clock runs for years: each of 2002..2010 brings something new
    // in the sections that have a year.
    void somethingNewInEveryYear()
    {
        GameState state;
        const auto error = loadCatalogueFile(kShippedCatalogue, state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        const std::pair<const char*, std::set<int>> sections[] = {
            {"monitor", firstYears(state.Monitors)},
            {"processor", firstYears(state.Processors)},
            {"harddisk", firstYears(state.HardDisks)},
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
        GameState state;
        const auto error = loadCatalogueFile(kShippedCatalogue, state);
        QVERIFY2(!error, error ? error->message().c_str() : "");
        checkPrices("monitor", state.Monitors);
        checkPrices("motherboard", state.Motherboards);
        QVERIFY2(state.ScsiPrice() <= 1000, "scsi");
        checkPrices("processor", state.Processors);
        checkPrices("memory", state.MemoryModules);
        checkPrices("harddisk", state.HardDisks);
    }
};

QTEST_APPLESS_MAIN(TestShippedCatalogue)
#include "test_shipped_catalogue.moc"
