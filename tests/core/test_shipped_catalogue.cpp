// The catalogue the game ships: its shape, not its wording.

#include "core/catalogue_reader.h"

#include <QtTest>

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

} // namespace

class TestShippedCatalogue : public QObject {
    Q_OBJECT

private slots:
    void readsWholeWithSensibleValues()
    {
        GameState state;
        const auto error = loadCatalogueFile(VOSTAL_SOURCE_DIR "/data/Goods.txt", state);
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
};

QTEST_APPLESS_MAIN(TestShippedCatalogue)
#include "test_shipped_catalogue.moc"
