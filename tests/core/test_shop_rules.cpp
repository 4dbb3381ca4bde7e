/*
 * Checks the shop's rules for restocking, prices, captions, descriptions and trades by calling
 * them on a game state built in memory, with a scripted source in place of chance. A typical test
 * takes a row of literals, sets levels, owned flags, prices or money on a new state, calls the
 * rule, then compares what it returned and what it changed. The helpers reach entries and flags
 * directly, so a mistake in the rules' own lookups can't hide itself. Restock tests lean on the
 * order and number of draws, so the scripted numbers must line up with the catalogue order:
 * monitors, processors, memory modules, hard disks.
 */
#include "support/whole_game.h"
#include "core/shop_rules.h"
#include "support/fakes.h"

#include <QtTest>
#include <cmath>
#include <cstdint>

using namespace vostal;

namespace {

// The largest single-precision number below 1, the highest draw there is.
const float kJustBelowOne = std::nextafter(1.0f, 0.0f);

// Notes how many numbers had been drawn at each reseed, so the order shows.
class ReseedWatch final : public RandomSource {
public:
    // Supplies the numbers and keeps the counts. Tests fill its numbers before the restock and
    // read draws and reseeds afterwards, so the wrapper has to pass both calls on to it.
    test::ScriptedRandom script;
    QList<int> drawsAtReseed;

    // The count is noted before the call is passed on. A list of exactly {0} afterwards therefore
    // means one reseed, made before the first draw; a second reseed after five draws would give
    // {0, 5}.
    void reseedFromTimeOfDay() override
    {
        drawsAtReseed << script.draws;
        script.reseedFromTimeOfDay();
    }
    float nextUniform() override { return script.nextUniform(); }
};

// Sets only the name and the price; the entry's other fields keep what they held.
void named(GoodsItem& item, const char* name, int32_t price)
{
    item.Name = name;
    item.Price = price;
}

// A fresh state with the built-in upgrade tables as start-up fills them.
test::WholeGame shopState()
{
    // Entry n of each table is the part owned at level n, so the step from level n costs the price
    // of entry n + 1. The whole case path costs 18 + 22 + 35 + 70 = 145, the keyboards 2 + 5 + 36
    // = 43 and the mice 3 + 4 + 5 + 10 = 22; the upgrade tests below depend on these sums. The
    // floppy drive has no entry here.
    test::WholeGame state;
    named(state.Cases[1], "Корпус AT", 18);
    named(state.Cases[2], "Корпус ATX", 22);
    named(state.Cases[3], "Корпус ATX 2.03", 35);
    named(state.Cases[4], "Корпус Full Tower", 70);
    named(state.Keyboards[1], "Клавиатура стандартная б/у", 2);
    named(state.Keyboards[2], "Клавиатура Turbo Plus", 5);
    named(state.Keyboards[3], "Беспроводная клавиатура", 36);
    named(state.Mice[1], "Key Mouse", 3);
    named(state.Mice[2], "Genius NetScroll+", 4);
    named(state.Mice[3], "Genius NetScroll Optical", 5);
    named(state.Mice[4], "Genius NetScroll Wireless", 10);
    return state;
}

// Catalogue entries and owned flags reached directly, not through the rules under test.
GoodsItem& entryOf(test::WholeGame& state, int category, long index)
{
    // The default branch takes hard disks, category 3, and any other number too, so callers must
    // keep to 0..3. The result refers into the state passed in: writing through it changes that
    // state, and it must not outlive it.
    switch (category) {
    case 0: return state.Monitors[index];
    case 1: return state.Processors[index];
    case 2: return state.MemoryModules[index];
    default: return state.HardDisks[index];
    }
}

// Uses the same category numbers as entryOf. Returning a plain reference lets a test both set a
// flag before a trade and read it after.
bool& ownedFlag(test::WholeGame& state, int category, long index)
{
    switch (category) {
    case 0: return state.MonitorOwned[index];
    case 1: return state.ProcessorOwned[index];
    case 2: return state.MemoryOwned[index];
    default: return state.HardDiskOwned[index];
    }
}

// Each true flag adds 1. The total covers the four catalogue categories only; the motherboard, the
// SCSI controller, the floppy drive and the fixed paths are not in it. Beside a check of one flag,
// it shows that a purchase set no other.
int ownedCount(const test::WholeGame& state)
{
    int count = 0;
    for (bool owned : state.MonitorOwned)
        count += owned;
    for (bool owned : state.ProcessorOwned)
        count += owned;
    for (bool owned : state.MemoryOwned)
        count += owned;
    for (bool owned : state.HardDiskOwned)
        count += owned;
    return count;
}

// Narrows the rules' long indices to int so that they compare directly with the QList<int> columns
// of the test rows.
QList<int> indices(const std::vector<long>& list)
{
    return QList<int>(list.begin(), list.end());
}

// Decodes the rules' UTF-8 strings, so captions are compared as text and a failed comparison
// prints readable Cyrillic.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// In category order. They add up to 13 + 77 + 25 + 12 = 127, the number of draws a restock makes
// when nothing is owned; the draw counts in the rows below are worked out from it.
constexpr int kCatalogueSizes[] = {13, 77, 25, 12};

// A fixed path by its name in a test's rows, with the state at `level` on it.
const FixedPath& atLevel(test::WholeGame& state, const QString& path, int level)
{
    // Case, keyboard and mouse levels are stored as bytes, so rows must stay within 0..255; the
    // rows here go no higher than 4.
    const auto byte = static_cast<uint8_t>(level);
    if (path == "case") {
        state.CaseLevel = byte;
        return kCasePath;
    }
    if (path == "floppy") {
        // The floppy drive has no byte level, only a flag: level 0 is none, and any other level
        // counts as owned.
        state.FloppyOwned = level != 0;
        return kFloppyPath;
    }
    if (path == "keyboard") {
        state.KeyboardLevel = byte;
        return kKeyboardPath;
    }
    // Reached by every name that is not one of the three above, so a misspelt path in a row would
    // quietly test the mouse.
    state.MouseLevel = byte;
    return kMousePath;
}

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data runs first and fills a table, then its
// namesake runs once for each row and takes the values with QFETCH. The column names and types
// must match between the two, or the fetch fails at run time. Each run builds its own state, so
// rows don't affect one another.
class TestShopRules : public QObject {
    Q_OBJECT

private slots:
    // Restock.

    // Categories 0..3 have the catalogues, the four other pages none.
    void categoriesReachTheirCatalogues_data()
    {
        // The tab is not the category number plus a constant: category 0 is on tab 1, but category
        // 1 is on tab 4, and from there on the tab is the category plus 3. Size 0 marks a page
        // without a catalogue.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("heading");

        QTest::newRow("monitors") << 0 << 13 << 1 << "Ваши мониторы";
        QTest::newRow("processors") << 1 << 77 << 4 << "Ваши процессоры";
        QTest::newRow("memory modules") << 2 << 25 << 5 << "Ваши модули памяти";
        QTest::newRow("hard disks") << 3 << 12 << 6 << "Ваши жёсткие диски";
        QTest::newRow("video adapters") << 4 << 0 << 7 << "Ваши видеоадаптеры";
        QTest::newRow("sound cards") << 5 << 0 << 8 << "Ваши звуковые карты";
        QTest::newRow("network") << 6 << 0 << 9 << "Ваше сетевое оборудование";
        QTest::newRow("CD drives") << 7 << 0 << 10 << "Ваши компакт-дисководы";
    }

    void categoriesReachTheirCatalogues()
    {
        QFETCH(int, category);
        QFETCH(int, size);
        QFETCH(int, tab);
        QFETCH(QString, heading);
        test::WholeGame state;
        const ShopCategory& shown = kShopCategories[std::size_t(category)];
        QCOMPARE(shown.tab, tab);
        QCOMPARE(QString::fromUtf8(shown.ownedHeading), heading);
        QCOMPARE(qsizetype(categoryCatalogue(state, category).size()), qsizetype(size));
        if (size > 0) {
            // The very entries and flags of the game state, first and last.
            for (long index : {0L, long(size - 1)}) {
                // Compares addresses, not values: a copy of the entry with equal fields would
                // fail. Going through the first and last index also catches a range that is one
                // short or shifted by one.
                QCOMPARE(&catalogueEntry(state, category, index), &entryOf(state, category, index));
                ownedFlag(state, category, index) = true;
                QVERIFY(isOwned(state, category, index));
            }
        }
        // The size is the first index past the end, so for monitors 13 must throw while 12 was
        // accepted above. For the four pages without a catalogue it is index 0 that must throw.
        // Below, -1 must be refused as well, not taken for a large unsigned index.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, catalogueEntry(state, category, size));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, isOwned(state, category, -1));
    }

    void restockOffersByChanceAndYear_data()
    {
        // An entry is offered when its chance, taken in single precision, is strictly above the
        // number drawn and its first year is not later than the game year. Each row sets up one
        // entry, and the rows together reach both sides of each condition.
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("chance");
        QTest::addColumn<int>("minYear");
        QTest::addColumn<int>("gameYear");
        QTest::addColumn<float>("draw");
        QTest::addColumn<bool>("offered");

        QTest::newRow("chance 1 beats the highest draw, first monitor")
            << 0 << 0 << 1.0 << 0 << 0 << kJustBelowOne << true;
        // This row and the three after it use the last index of each catalogue, 12, 76, 24 and 11,
        // so a restock loop that stops one entry early fails here.
        QTest::newRow("chance 1, last monitor") << 0 << 12 << 1.0 << 0 << 0 << kJustBelowOne << true;
        QTest::newRow("chance 1, last processor") << 1 << 76 << 1.0 << 0 << 0 << kJustBelowOne << true;
        QTest::newRow("chance 1, last memory module") << 2 << 24 << 1.0 << 0 << 0 << kJustBelowOne << true;
        QTest::newRow("chance 1, last hard disk") << 3 << 11 << 1.0 << 0 << 0 << kJustBelowOne << true;
        QTest::newRow("chance 0 loses to draw 0") << 0 << 5 << 0.0 << 0 << 0 << 0.0f << false;
        QTest::newRow("chance above 1") << 1 << 3 << 1.5 << 0 << 0 << kJustBelowOne << true;
        QTest::newRow("negative chance") << 1 << 3 << -0.5 << 0 << 0 << 0.0f << false;
        // The comparison is strict: 0.5 beats 0.4999 but loses to 0.5 in the next row. The same
        // strictness makes chance 0 lose even to a draw of 0, while chance 1 wins against the
        // highest draw, which is still below 1.
        QTest::newRow("chance just above the draw") << 1 << 10 << 0.5 << 0 << 0 << 0.4999f << true;
        QTest::newRow("chance equal to the draw") << 1 << 10 << 0.5 << 0 << 0 << 0.5f << false;
        // Above 0.5 in double precision, exactly 0.5 in single.
        QTest::newRow("chance equal to the draw in single precision")
            << 1 << 10 << 0.5 + 1e-12 << 0 << 0 << 0.5f << false;
        // The first year itself counts: an entry of year 3 appears in year 3 and stays on offer in
        // year 20, but not in year 2.
        QTest::newRow("first year reached") << 3 << 4 << 1.0 << 3 << 3 << 0.0f << true;
        QTest::newRow("first year passed") << 3 << 4 << 1.0 << 3 << 20 << 0.0f << true;
        QTest::newRow("first year one ahead") << 3 << 4 << 1.0 << 3 << 2 << 0.0f << false;
        QTest::newRow("first year 255 in year 254") << 0 << 7 << 1.0 << 255 << 254 << 0.0f << false;
        // Both years are unsigned bytes: 200 is well ahead of 100.
        QTest::newRow("first year 200 in year 100") << 0 << 7 << 1.0 << 200 << 100 << 0.0f << false;
        QTest::newRow("memory module in year 0") << 2 << 0 << 1.0 << 0 << 0 << 0.0f << true;
    }

    // Only the chosen entry gets a chance; the others keep the default state's values and are
    // expected in no list.
    void restockOffersByChanceAndYear()
    {
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(double, chance);
        QFETCH(int, minYear);
        QFETCH(int, gameYear);
        QFETCH(float, draw);
        QFETCH(bool, offered);
        test::WholeGame state;
        entryOf(state, category, index).Chance = chance;
        entryOf(state, category, index).MinYear = static_cast<uint8_t>(minYear);
        state.Time.GameYear = static_cast<uint8_t>(gameYear);
        ReseedWatch random;
        random.script.numbers = {draw}; // every entry draws this number

        // The one object is passed twice, as the catalogue to read and as the game state holding
        // the owned flags and the year.
        const ShopStock stock = drawRestock(state, state, random);

        for (int k = 0; k < 4; ++k) {
            // Just the category under test may list something, and only the one index; the other
            // three lists must stay empty in every row.
            const QList<int> expected = k == category && offered ? QList<int>{index} : QList<int>{};
            QCOMPARE(indices(stock[std::size_t(k)].offered), expected);
            QVERIFY(stock[std::size_t(k)].owned.empty());
        }
        // One reseed, made before any number was drawn. Reseeding later, or once for each
        // category, would make this list different.
        QCOMPARE(random.drawsAtReseed, QList<int>{0});
        QCOMPARE(random.script.reseeds, 1);
        // All 127 entries draw, though at most one is offered: a hopeless chance or a year still
        // ahead does not save a draw.
        QCOMPARE(random.script.draws, 127);
    }

    void restockListsOwnedEntriesApart_data()
    {
        // The columns named after parts list what is bought, in the order the flags are set;
        // ownedLists is what the restock must report for each category, in rising order. The draws
        // are 127 less the number owned: the third row owns 2 + 3 + 0 + 2 = 7, which leaves 120,
        // and the last owns 13 + 1 = 14, which leaves 113.
        QTest::addColumn<QList<int>>("monitors");
        QTest::addColumn<QList<int>>("processors");
        QTest::addColumn<QList<int>>("memory");
        QTest::addColumn<QList<int>>("disks");
        QTest::addColumn<QList<QList<int>>>("ownedLists");
        QTest::addColumn<int>("draws");

        QTest::newRow("nothing owned") << QList<int>{} << QList<int>{} << QList<int>{} << QList<int>{}
                                       << QList<QList<int>>{{}, {}, {}, {}} << 127;
        QTest::newRow("the last entry of each") << QList<int>{12} << QList<int>{76} << QList<int>{24} << QList<int>{11}
                                                << QList<QList<int>>{{12}, {76}, {24}, {11}} << 123;
        QTest::newRow("several, bought out of order")
            << QList<int>{7, 2} << QList<int>{40, 0, 76} << QList<int>{} << QList<int>{11, 3}
            << QList<QList<int>>{{2, 7}, {0, 40, 76}, {}, {3, 11}} << 120;
        QTest::newRow("every monitor") << QList<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0} << QList<int>{}
                                       << QList<int>{} << QList<int>{0}
                                       << QList<QList<int>>{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}, {0}}
                                       << 113;
    }

    // Every entry has chance 1, so all that is not owned is offered.
    void restockListsOwnedEntriesApart()
    {
        QFETCH(QList<int>, monitors);
        QFETCH(QList<int>, processors);
        QFETCH(QList<int>, memory);
        QFETCH(QList<int>, disks);
        QFETCH(QList<QList<int>>, ownedLists);
        QFETCH(int, draws);
        test::WholeGame state;
        // The pointers follow the category numbers, so k picks the bought list, the catalogue size
        // and the expected list of the same category.
        const QList<int>* bought[] = {&monitors, &processors, &memory, &disks};
        for (int k = 0; k < 4; ++k) {
            for (long i = 0; i < kCatalogueSizes[k]; ++i)
                entryOf(state, k, i).Chance = 1.0;
            for (int i : *bought[k])
                ownedFlag(state, k, i) = true;
        }
        // No numbers are scripted, because a chance of 1 wins against any draw below 1; only the
        // count of draws matters here.
        ReseedWatch random;

        const ShopStock stock = drawRestock(state, state, random);

        for (int k = 0; k < 4; ++k) {
            // An index may be in the owned list or the offered list, not both, and the two sizes
            // must add up to the catalogue. With monitors 7 and 2 owned, 2 are listed as owned and
            // 11 offered, 13 in all.
            const CategoryStock& category = stock[std::size_t(k)];
            QCOMPARE(indices(category.owned), ownedLists[k]);
            for (long i : category.offered)
                QVERIFY2(!ownedLists[k].contains(int(i)), qPrintable(QString("owned entry %1 offered").arg(i)));
            QCOMPARE(qsizetype(category.offered.size() + category.owned.size()), qsizetype(kCatalogueSizes[k]));
        }
        QCOMPARE(random.drawsAtReseed, QList<int>{0});
        QCOMPARE(random.script.draws, draws);
    }

    void restockDrawsForEveryEntryNotOwned_data()
    {
        // Each row sets up a first entry that can't be offered and a second one, next in draw
        // order, with chance 0.5. Whether the second is offered shows if the first used up a
        // number. The earlierDraws column is the number of entries before the first: 13 + 76 = 89
        // for the last processor, 13 + 77 + 24 = 114 for the last memory module.
        QTest::addColumn<int>("firstCategory");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<bool>("firstOwned");
        QTest::addColumn<int>("firstMinYear");
        QTest::addColumn<double>("firstChance");
        QTest::addColumn<int>("secondCategory");
        QTest::addColumn<int>("secondIndex");
        QTest::addColumn<int>("earlierDraws");
        QTest::addColumn<QList<float>>("numbers");
        QTest::addColumn<bool>("secondOffered");
        QTest::addColumn<int>("draws");

        // The second entry has chance 0.5: its outcome tells which number it got.
        QTest::newRow("a too-new entry uses up its number")
            << 0 << 0 << false << 5 << 1.0 << 0 << 1 << 0 << QList<float>{0.9f, 0.1f, 0.9f} << true << 127;
        // The first entry takes 0.1 though its year is still ahead, so the second gets 0.9 and
        // loses. If the year were checked before drawing, the second would get 0.1 and be offered.
        QTest::newRow("a too-new entry uses up its number, the other way")
            << 0 << 0 << false << 5 << 1.0 << 0 << 1 << 0 << QList<float>{0.1f, 0.9f} << false << 127;
        QTest::newRow("a never-offered entry uses up its number")
            << 0 << 0 << false << 0 << 0.0 << 0 << 1 << 0 << QList<float>{0.1f, 0.9f} << false << 127;
        // Same numbers as the row above, opposite outcome: an owned entry takes no number, so the
        // second gets 0.1 and wins, and the restock makes 126 draws instead of 127.
        QTest::newRow("an owned entry draws none")
            << 0 << 0 << true << 0 << 1.0 << 0 << 1 << 0 << QList<float>{0.1f, 0.9f} << true << 126;
        QTest::newRow("an owned entry draws none, the other way")
            << 0 << 0 << true << 0 << 1.0 << 0 << 1 << 0 << QList<float>{0.9f, 0.1f} << false << 126;
        // From here on the pair mostly crosses from one catalogue to the next, which shows that
        // the numbers run on through the categories in order with no reseed or restart between
        // them.
        QTest::newRow("last monitor too new, then the first processor")
            << 0 << 12 << false << 5 << 1.0 << 1 << 0 << 12 << QList<float>{0.9f, 0.1f, 0.9f} << true << 127;
        QTest::newRow("last processor owned, then the first memory module")
            << 1 << 76 << true << 0 << 1.0 << 2 << 0 << 89 << QList<float>{0.1f, 0.9f} << true << 126;
        QTest::newRow("last memory module owned, then the first hard disk")
            << 2 << 24 << true << 0 << 1.0 << 3 << 0 << 114 << QList<float>{0.1f, 0.9f} << true << 126;
        QTest::newRow("first hard disk too new, then the second")
            << 3 << 0 << false << 5 << 1.0 << 3 << 1 << 115 << QList<float>{0.9f, 0.1f, 0.9f} << true << 127;
    }

    void restockDrawsForEveryEntryNotOwned()
    {
        QFETCH(int, firstCategory);
        QFETCH(int, firstIndex);
        QFETCH(bool, firstOwned);
        QFETCH(int, firstMinYear);
        QFETCH(double, firstChance);
        QFETCH(int, secondCategory);
        QFETCH(int, secondIndex);
        QFETCH(int, earlierDraws);
        QFETCH(QList<float>, numbers);
        QFETCH(bool, secondOffered);
        QFETCH(int, draws);
        test::WholeGame state;
        // Year 1 puts a first entry with MinYear 5 out of reach, while entries whose first year is
        // 0 can still be offered.
        state.Time.GameYear = 1;
        GoodsItem& first = entryOf(state, firstCategory, firstIndex);
        first.Chance = firstChance;
        first.MinYear = static_cast<uint8_t>(firstMinYear);
        ownedFlag(state, firstCategory, firstIndex) = firstOwned;
        entryOf(state, secondCategory, secondIndex).Chance = 0.5;
        ReseedWatch random;
        // The entries before the first one have chance 0 and lose whatever they draw.
        for (int i = 0; i < earlierDraws; ++i)
            random.script.numbers.push_back(0.9f);
        // The row's numbers go in after the padding, so the first of them falls to the first
        // entry, unless it is owned; then it goes to the second.
        random.script.numbers.insert(random.script.numbers.end(), numbers.begin(), numbers.end());

        const ShopStock stock = drawRestock(state, state, random);

        // The first entry is never offered: too new, owned or at chance 0.
        for (int k = 0; k < 4; ++k) {
            const QList<int> expected = k == secondCategory && secondOffered ? QList<int>{secondIndex} : QList<int>{};
            QCOMPARE(indices(stock[std::size_t(k)].offered), expected);
        }
        QCOMPARE(random.drawsAtReseed, QList<int>{0});
        QCOMPARE(random.script.draws, draws);
    }

    // Sale prices.

    void salePriceIsNineTenthsExceptEntryZero_data()
    {
        // The sale price is nine tenths rounded down: 125 gives 112.5, so 112, and 1 gives 0.9, so
        // 0. Entry 0 is the exception and returns its full price. The largest price checks the
        // width of the arithmetic: 2147483647 times 9 does not fit in 32 bits, yet the result,
        // 1932735282, does.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("sale");

        QTest::newRow("entry 0 at full price") << 0 << 125 << 125;
        QTest::newRow("entry 0, largest price") << 0 << 2147483647 << 2147483647;
        QTest::newRow("entry 1") << 1 << 125 << 112;
        QTest::newRow("entry 3, 125") << 3 << 125 << 112;
        QTest::newRow("9") << 3 << 9 << 8;
        QTest::newRow("10") << 3 << 10 << 9;
        QTest::newRow("1") << 3 << 1 << 0;
        QTest::newRow("0") << 3 << 0 << 0;
        QTest::newRow("last processor") << 76 << 125 << 112;
        QTest::newRow("largest price, no overflow") << 3 << 2147483647 << 1932735282;
    }

    void salePriceIsNineTenthsExceptEntryZero()
    {
        QFETCH(int, index);
        QFETCH(int, price);
        QFETCH(int, sale);
        // The rule is given an index and a price but no category, so entry 0 of every category
        // gets the full price.
        QCOMPARE(salePrice(index, price), sale);
    }

    void scsiSellsAtNineTenths_data()
    {
        // The controller is not in an indexed list, so there is no entry 0 exception: the same
        // rounding down applies at every price.
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("sale");

        QTest::newRow("125") << 125 << 112;
        QTest::newRow("10") << 10 << 9;
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("largest price, no overflow") << 2147483647 << 1932735282;
    }

    void scsiSellsAtNineTenths()
    {
        QFETCH(int, price);
        QFETCH(int, sale);
        QCOMPARE(resalePrice(price), sale);
    }

    // The amount the motherboard button's caption names.

    void captionAmountReadsTheNumberAfterTheDollar_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("amount");

        // The number is read from just after the first dollar sign and ends where the digits do,
        // so "$5 на $7" gives 5 and "$120abc" gives 120. With no dollar sign the reading starts at
        // the beginning of the caption. Where no number is found the amount is 0, which is why
        // "Обмен" costs nothing.
        QTest::newRow("buy") << "Купить за $120" << 120.0;
        QTest::newRow("upgrade") << "Апгрейд за $15" << 15.0;
        QTest::newRow("exchange") << "Обмен" << 0.0;
        QTest::newRow("nothing after the dollar") << "Купить за $" << 0.0;
        QTest::newRow("negative") << "Купить за $-5" << -5.0;
        QTest::newRow("zero") << "Купить за $0" << 0.0;
        QTest::newRow("a number before the dollar") << "12 за $7" << 7.0;
        QTest::newRow("fraction") << "$3.5" << 3.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters after the number") << "Купить за $120abc" << 120.0;
        QTest::newRow("two dollars, the first counts") << "Обмен $5 на $7" << 5.0;
        QTest::newRow("no dollar, a number first") << "120 без доллара" << 120.0;
    }

    void captionAmountReadsTheNumberAfterTheDollar()
    {
        QFETCH(QString, caption);
        QFETCH(double, amount);
        QCOMPARE(captionAmount(caption.toStdString()), amount);
    }

    // Motherboards.

    void motherboardCaptionAndCharge_data()
    {
        QTest::addColumn<int>("owned"); // 0: none
        QTest::addColumn<int>("ownedPrice");
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("price");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("charge");

        // Without a board the full price is charged. With one, only the rise in price is: 95 - 80
        // = 15. An equal or lower price makes it an exchange at 0, so the difference is never paid
        // back.
        QTest::newRow("first purchase") << 0 << 0 << 9 << 120 << "Купить за $120" << 120;
        QTest::newRow("first purchase, board 1") << 0 << 0 << 1 << 55 << "Купить за $55" << 55;
        QTest::newRow("first purchase, board 17") << 0 << 0 << 17 << 300 << "Купить за $300" << 300;
        QTest::newRow("upgrade") << 5 << 80 << 9 << 95 << "Апгрейд за $15" << 15;
        QTest::newRow("upgrade by one dollar") << 5 << 80 << 9 << 81 << "Апгрейд за $1" << 1;
        QTest::newRow("same price") << 5 << 80 << 9 << 80 << "Обмен" << 0;
        QTest::newRow("cheaper") << 5 << 80 << 9 << 60 << "Обмен" << 0;
        QTest::newRow("the owned board") << 5 << 80 << 5 << 80 << "Обмен" << 0;
        QTest::newRow("owned board 17, cheaper board 1") << 17 << 300 << 1 << 55 << "Обмен" << 0;
    }

    void motherboardCaptionAndCharge()
    {
        QFETCH(int, owned);
        QFETCH(int, ownedPrice);
        QFETCH(int, board);
        QFETCH(int, price);
        QFETCH(QString, caption);
        QFETCH(int, charge);
        test::WholeGame state = shopState();
        // This has to come before the two assignments below, which overwrite the row's own boards.
        // A rule that read the price of a wrong board would then show up as a large amount in the
        // caption or the charge.
        for (long b = 1; b <= 17; ++b)
            state.Motherboards[b].Price = 1000; // dearer than any row's boards
        if (owned != 0)
            state.Motherboards[owned].Price = ownedPrice;
        state.Motherboards[board].Price = price;
        // Boards are numbered from 1 to 17, which leaves 0 free to mean that none is owned.
        state.MotherboardIndex = static_cast<uint8_t>(owned);

        QCOMPARE(text(motherboardCaption(state, state, board)), caption);
        QCOMPARE(motherboardCharge(state, state, board), charge);
    }

    void componentCaptionsAreWordingAndAmount_data()
    {
        // The amount is printed as given, with no lower limit: -5 keeps its sign after the dollar.
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("sell");
        QTest::newRow("125") << 125 << "Купить за $125"
                             << "Продать за $125";
        QTest::newRow("0") << 0 << "Купить за $0"
                           << "Продать за $0";
        QTest::newRow("negative") << -5 << "Купить за $-5"
                                  << "Продать за $-5";
    }

    void componentCaptionsAreWordingAndAmount()
    {
        QFETCH(int, amount);
        QFETCH(QString, buy);
        QFETCH(QString, sell);
        QCOMPARE(text(componentBuyCaption(amount)), buy);
        QCOMPARE(text(componentSellCaption(amount)), sell);
    }

    // The controller's name stands letter for letter, whatever it holds.
    void scsiCaptionKeepsTheNameAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<QString>("caption");
        // The amount depends on ownership: the full 125 to buy, nine tenths rounded down, 112, to
        // sell.
        QTest::newRow("to buy") << "Mylex AcceleRAID" << false << "Купить Mylex AcceleRAID за $125";
        QTest::newRow("to sell") << "Mylex AcceleRAID" << true << "Продать Mylex AcceleRAID за $112";
        // Text such as %1 would be replaced if the caption were built by filling numbered
        // placeholders after the name had been put in; it must come through untouched.
        QTest::newRow("placeholders") << "RAID %1 %2" << true << "Продать RAID %1 %2 за $112";
        QTest::newRow("ampersand and tag") << "<b>A&B</b>" << false << "Купить <b>A&B</b> за $125";
    }

    void scsiCaptionKeepsTheNameAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(bool, owned);
        QFETCH(QString, caption);
        test::WholeGame state = shopState();
        // The name shown in the caption comes from the controller's Info field, not from Name.
        state.ScsiController.Info = name.toStdString();
        state.ScsiController.Price = 125;
        state.ScsiOwned = owned;
        QCOMPARE(text(scsiCaption(state, state)), caption);
    }

    void motherboardDescriptionJoinsThreeLines_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("info2");
        QTest::addColumn<QString>("info3");
        QTest::addColumn<QString>("description");

        // The three lines are always joined by two CR LF pairs. An empty line keeps its place, so
        // three empty strings still give two line ends, not an empty description.
        QTest::newRow("three lines") << "Socket 7"
                                     << "AGP 2x"
                                     << "ATX"
                                     << "Socket 7\r\nAGP 2x\r\nATX";
        QTest::newRow("empty middle line") << "Socket 7"
                                           << ""
                                           << "ATX"
                                           << "Socket 7\r\n\r\nATX";
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "\r\n\r\n";
    }

    void motherboardDescriptionJoinsThreeLines()
    {
        QFETCH(QString, info);
        QFETCH(QString, info2);
        QFETCH(QString, info3);
        QFETCH(QString, description);
        GoodsItem board;
        // The name is set so that it would show if the description took it in; none of the
        // expected texts contains it.
        board.Name = "плата";
        board.Info = info.toStdString();
        board.Info2 = info2.toStdString();
        board.Info3 = info3.toStdString();
        QCOMPARE(text(motherboardDescription(board)), description);
    }

    void motherboardSentence_data()
    {
        QTest::addColumn<int>("owned");
        QTest::addColumn<int>("money");
        QTest::addColumn<QString>("sentence");

        // An owned board decides the sentence whatever the money. Without one the limit is 10: the
        // offer appears at 10 and is gone at 9.
        QTest::newRow("board owned") << 4 << 1000 << "У вас материнская плата Asus P2B.";
        QTest::newRow("board owned, no money") << 4 << 0 << "У вас материнская плата Asus P2B.";
        QTest::newRow("none, 10") << 0 << 10 << "Сейчас у вас нет материнской платы, но вы можете купить её:";
        QTest::newRow("none, 1000") << 0 << 1000 << "Сейчас у вас нет материнской платы, но вы можете купить её:";
        QTest::newRow("none, 9") << 0 << 9 << "У вас нет материнской платы и вы не можете купить её.";
        QTest::newRow("none, 0") << 0 << 0 << "У вас нет материнской платы и вы не можете купить её.";
    }

    void motherboardSentence()
    {
        QFETCH(int, owned);
        QFETCH(int, money);
        QFETCH(QString, sentence);
        test::WholeGame state = shopState();
        state.Motherboards[4].Name = "Asus P2B";
        state.MotherboardIndex = static_cast<uint8_t>(owned);
        state.Money = money;
        // The qualification is needed: inside the class the bare name finds the test slot, which
        // hides the function being tested.
        QCOMPARE(text(vostal::motherboardSentence(state, state)), sentence);
    }

    // Fixed paths.

    void buttonSeenFollowsLevel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("seen");

        // The case has a button for each of its levels 0..4, the last one saying that Full Tower
        // is already owned, so here the button equals the level all the way.
        for (int level = 0; level <= 4; ++level)
            QTest::addRow("case %d", level) << "case" << level << level;
        QTest::newRow("no floppy") << "floppy" << 0 << 0;
        QTest::newRow("floppy owned") << "floppy" << 1 << 1;
        QTest::newRow("keyboard 0") << "keyboard" << 0 << 0;
        QTest::newRow("keyboard 1") << "keyboard" << 1 << 1;
        QTest::newRow("keyboard 2") << "keyboard" << 2 << 2;
        // The keyboard path has no button for a finished path, so level 3 stays on button 2, the
        // last step. Button 3 is already the first copy for the microphone page and must not
        // appear here. The mouse does the same at level 4, staying on button 3.
        QTest::newRow("keyboard 3, path complete") << "keyboard" << 3 << 2;
        QTest::newRow("mouse 0") << "mouse" << 0 << 0;
        QTest::newRow("mouse 1") << "mouse" << 1 << 1;
        QTest::newRow("mouse 2") << "mouse" << 2 << 2;
        QTest::newRow("mouse 3") << "mouse" << 3 << 3;
        QTest::newRow("mouse 4, path complete") << "mouse" << 4 << 3;
    }

    void buttonSeenFollowsLevel()
    {
        QFETCH(QString, path);
        QFETCH(int, level);
        QFETCH(int, seen);
        test::WholeGame state = shopState();
        const FixedPath& fixed = atLevel(state, path, level);
        QCOMPARE(seenButton(fixed, state), seen);
    }

    void nextPriceFollowsLevel_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<int>("price");

        // The price is that of the entry after the current level: case level 2 gives entry 3,
        // which costs 35. At the end of a path there is no price at all, and the 0 in those rows
        // is never compared.
        QTest::newRow("case 0") << "case" << 0 << true << 18;
        QTest::newRow("case 1") << "case" << 1 << true << 22;
        QTest::newRow("case 2") << "case" << 2 << true << 35;
        QTest::newRow("case 3") << "case" << 3 << true << 70;
        QTest::newRow("case 4, none") << "case" << 4 << false << 0;
        QTest::newRow("keyboard 0") << "keyboard" << 0 << true << 2;
        QTest::newRow("keyboard 1") << "keyboard" << 1 << true << 5;
        QTest::newRow("keyboard 2") << "keyboard" << 2 << true << 36;
        QTest::newRow("keyboard 3, none") << "keyboard" << 3 << false << 0;
        QTest::newRow("mouse 0") << "mouse" << 0 << true << 3;
        QTest::newRow("mouse 1") << "mouse" << 1 << true << 4;
        QTest::newRow("mouse 2") << "mouse" << 2 << true << 5;
        QTest::newRow("mouse 3") << "mouse" << 3 << true << 10;
        QTest::newRow("mouse 4, none") << "mouse" << 4 << false << 0;
    }

    void nextPriceFollowsLevel()
    {
        QFETCH(QString, path);
        QFETCH(int, level);
        QFETCH(bool, hasNext);
        QFETCH(int, price);
        test::WholeGame state = shopState();
        const std::optional<int32_t> next = nextPrice(atLevel(state, path, level), state);
        // Checked before the value is read, since reading an empty optional is undefined.
        QCOMPARE(next.has_value(), hasNext);
        if (hasNext)
            QCOMPARE(*next, price);
    }

    // Every fixed-path caption as the player reads it: the price in a caption is made from
    // the one price the trade charges, so these literals pin both.
    void fixedPathCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");

        // Compares the counts before indexing, so a caption added or removed fails here instead of
        // reading past the end. The row name carries the button number, which tells apart buttons
        // with equal text.
        const auto rows = [](const char* path, const auto& captions, const QStringList& expected) {
            QCOMPARE(qsizetype(captions.size()), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i)
                QTest::addRow("%s %d", path, int(i)) << text(captions[std::size_t(i)]) << expected[i];
        };
        rows("case", pathCaptions(kCasePath),
             {"Купить корпус AT за $18", "Апгрейд корпуса на ATX за $22", "Апгрейд корпуса на ATX 2.03 за $35",
              "Апгрейд корпуса на Full Tower за $70", "У вас уже есть корпус Full Tower"});
        // The drive sells back at nine tenths rounded down: 15 gives 13.5, so 13.
        rows("floppy", pathCaptions(kFloppyPath), {"Купить флоппи-дисковод за $15", "Продать флоппи-дисковод за $13"});
        // Buttons 0..2 are the upgrade steps; 3..5 are the copies on the microphone page, which
        // trade nothing.
        rows("keyboard", pathCaptions(kKeyboardPath),
             {"Купить клавиатуру б/у за $2", "Апгрейд на клавиатуру Turbo-Plus за $5",
              "Апгрейд на беспроводную клавиатуру за $36", "Апгрейд на профессиональную гарнитуру за $32",
              "Апгрейд на Genius за $5", "Купить микрофон за $4"});
        // Buttons 0..3 are the steps, and 4..7 repeat their texts in reverse order, so 7 reads
        // like 0. The text therefore does not identify a button; only its number tells a step from
        // a copy.
        rows("mouse", pathCaptions(kMousePath),
             {"Купить мышь Key Mouse за $3", "Апгрейд на мышь Genius NetScroll+ за $4",
              "Апгрейд на Genius NetScroll Optical за $5", "Апгрейд на беспроводную NetScroll Wireless за $10",
              "Апгрейд на беспроводную NetScroll Wireless за $10", "Апгрейд на Genius NetScroll Optical за $5",
              "Апгрейд на мышь Genius NetScroll+ за $4", "Купить мышь Key Mouse за $3"});
    }

    void fixedPathCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(caption, expected);
    }

    // What a press of each kind of button does, whatever the path: only the
    // step due trades; the case's last button and the microphone page's
    // copies trade nothing, each in its own way.
    void pathButtonPress_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("money");
        QTest::addColumn<int>("outcome"); // PathPress
        QTest::addColumn<int>("levelAfter");
        QTest::addColumn<int>("moneyAfter");

        // Outcomes are kept as int so that they fit a plain test column. Refused is a button that
        // can trade but not now, Idle is a microphone page copy, and Ignored is the case's last
        // button.
        const int traded = int(PathPress::Traded), refused = int(PathPress::Refused);
        const int idle = int(PathPress::Idle), ignored = int(PathPress::Ignored);
        QTest::newRow("case, the step due") << "case" << 1 << 1 << 22 << traded << 2 << 0;
        QTest::newRow("case, a step ahead") << "case" << 0 << 1 << 1000 << refused << 0 << 1000;
        QTest::newRow("case, a step behind") << "case" << 2 << 1 << 1000 << refused << 2 << 1000;
        QTest::newRow("case, Full Tower owned, its button") << "case" << 4 << 4 << 1000 << ignored << 4 << 1000;
        // The last case button is ignored at any level, not just when the path is complete, so the
        // outcome comes from the button and not from the state.
        QTest::newRow("case, the owned button before the end") << "case" << 2 << 4 << 1000 << ignored << 2 << 1000;
        QTest::newRow("floppy, bought") << "floppy" << 0 << 0 << 15 << traded << 1 << 0;
        QTest::newRow("floppy, sold back") << "floppy" << 1 << 1 << 0 << traded << 0 << 13;
        QTest::newRow("floppy, sold while none") << "floppy" << 0 << 1 << 100 << refused << 0 << 100;
        // At level 3 this is the button the path still shows, but the step is already taken, so
        // the press is refused and no money goes.
        QTest::newRow("keyboard, the last step again") << "keyboard" << 3 << 2 << 1000 << refused << 3 << 1000;
        QTest::newRow("keyboard, first microphone copy") << "keyboard" << 0 << 3 << 1000 << idle << 0 << 1000;
        QTest::newRow("keyboard, \"Купить микрофон за $4\"") << "keyboard" << 0 << 5 << 1000 << idle << 0 << 1000;
        QTest::newRow("mouse, the last step") << "mouse" << 3 << 3 << 10 << traded << 4 << 0;
        QTest::newRow("mouse, first microphone page copy") << "mouse" << 0 << 4 << 1000 << idle << 0 << 1000;
        QTest::newRow("mouse, \"Купить мышь Key Mouse за $3\" there") << "mouse" << 0 << 7 << 1000 << idle << 0 << 1000;
    }

    void pathButtonPress()
    {
        QFETCH(QString, path);
        QFETCH(int, level);
        QFETCH(int, button);
        QFETCH(int, money);
        QFETCH(int, outcome);
        QFETCH(int, levelAfter);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        state.Money = money;
        const FixedPath& fixed = atLevel(state, path, level);

        QCOMPARE(int(pressPathButton(state, fixed, button)), outcome);

        // A press other than a trade must leave both the level and the money as they were; the
        // rows repeat the starting values for those outcomes.
        QCOMPARE(pathLevel(fixed, state), levelAfter);
        QCOMPARE(state.Money, moneyAfter);
    }

    // Whether the button a path shows can be pressed: a part's with the money
    // for it; a sale or "you have it" always; a complete path's last step never.
    void seenButtonEnabled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("enabled");

        // Exact money is enough, and one dollar less disables the button; the floppy rows below
        // pin the same edge at 15 and 14.
        QTest::newRow("AT case at 18") << "case" << 0 << 18 << true;
        QTest::newRow("AT case at 17") << "case" << 0 << 17 << false;
        QTest::newRow("Full Tower at 70") << "case" << 3 << 70 << true;
        QTest::newRow("Full Tower at 69") << "case" << 3 << 69 << false;
        // Enabled does not mean that a press trades: this button can be pressed with no money, yet
        // pressPathButton ignores it. A complete keyboard or mouse path is the other way round,
        // disabled even with 1000.
        QTest::newRow("case complete, no money") << "case" << 4 << 0 << true;
        QTest::newRow("floppy at 15") << "floppy" << 0 << 15 << true;
        QTest::newRow("floppy at 14") << "floppy" << 0 << 14 << false;
        QTest::newRow("floppy owned, sold with no money") << "floppy" << 1 << 0 << true;
        QTest::newRow("wireless keyboard at 36") << "keyboard" << 2 << 36 << true;
        QTest::newRow("keyboard complete, plenty") << "keyboard" << 3 << 1000 << false;
        QTest::newRow("mouse complete, plenty") << "mouse" << 4 << 1000 << false;
    }

    void seenButtonEnabled()
    {
        QFETCH(QString, path);
        QFETCH(int, level);
        QFETCH(int, money);
        QFETCH(bool, enabled);
        test::WholeGame state = shopState();
        state.Money = money;
        // Qualified for the same reason as motherboardSentence: the test slot of this name hides
        // the function.
        QCOMPARE(vostal::seenButtonEnabled(atLevel(state, path, level), state), enabled);
    }

    void caseStatusRow_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("row");

        // Level 0 has a text of its own, while the other levels show the name of the case entry
        // with the same number, as filled in by shopState.
        QTest::newRow("none") << 0 << "Нет корпуса";
        QTest::newRow("AT") << 1 << "Корпус AT";
        QTest::newRow("ATX") << 2 << "Корпус ATX";
        QTest::newRow("Full Tower") << 4 << "Корпус Full Tower";
    }

    void caseStatusRow()
    {
        QFETCH(int, level);
        QFETCH(QString, row);
        test::WholeGame state = shopState();
        state.CaseLevel = static_cast<uint8_t>(level);
        // Taking the value throws if there is no row, so this also checks that the case has a row
        // at every level tested, level 0 included.
        QCOMPARE(text(statusRow(kCasePath, state).value()), row);
    }

    void floppyStatusRow()
    {
        // Like the case, the floppy drive has a row whether owned or not. The row is worked out on
        // each call, so setting the flag is enough to change it.
        test::WholeGame state = shopState();
        QCOMPARE(text(statusRow(kFloppyPath, state).value()), QString("Нет FDD"));
        state.FloppyOwned = true;
        QCOMPARE(text(statusRow(kFloppyPath, state).value()), QString("FDD Sony"));
    }

    void inputDeviceRows_data()
    {
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<int>("mouse");
        QTest::addColumn<QStringList>("rows");

        // Keyboard and mouse give no row at level 0, unlike the case and the floppy drive. The
        // mouse row puts "Мышь" before the entry's name, while the keyboard row is the name alone.
        QTest::newRow("none") << 0 << 0 << QStringList{};
        QTest::newRow("first keyboard only") << 1 << 0 << QStringList{"Клавиатура стандартная б/у"};
        QTest::newRow("first mouse only") << 0 << 1 << QStringList{"Мышь Key Mouse"};
        QTest::newRow("both paths complete")
            << 3 << 4 << QStringList{"Беспроводная клавиатура", "Мышь Genius NetScroll Wireless"};
    }

    void inputDeviceRows()
    {
        QFETCH(int, keyboard);
        QFETCH(int, mouse);
        QFETCH(QStringList, rows);
        test::WholeGame state = shopState();
        state.KeyboardLevel = static_cast<uint8_t>(keyboard);
        state.MouseLevel = static_cast<uint8_t>(mouse);
        QStringList shown;
        for (const FixedPath* path : {&kKeyboardPath, &kMousePath}) {
            if (const std::optional<std::string> row = statusRow(*path, state))
                shown << text(*row);
        }
        QCOMPARE(shown, rows);
    }

    // Trades.

    void buyComponentOnlyWhenMoneyCovers_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("bought");
        QTest::addColumn<int>("moneyAfter");

        // The price is 125 in every row. Money equal to the price is enough and leaves 0; 124 is
        // refused and stays 124.
        QTest::newRow("monitor from 1000") << 0 << 3 << 1000 << true << 875;
        QTest::newRow("processor, exactly the money") << 1 << 76 << 125 << true << 0;
        QTest::newRow("memory, one dollar short") << 2 << 24 << 124 << false << 124;
        QTest::newRow("hard disk, no money") << 3 << 11 << 0 << false << 0;
    }

    void buyComponentOnlyWhenMoneyCovers()
    {
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(int, money);
        QFETCH(bool, bought);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        entryOf(state, category, index).Price = 125;
        state.Money = money;

        QCOMPARE(buyComponent(state, state, category, index), bought);

        QCOMPARE(state.Money, moneyAfter);
        // The flag must follow the answer: set after a purchase, still clear after a refusal. The
        // count below then shows that no other flag in the four categories changed.
        QCOMPARE(ownedFlag(state, category, index), bought);
        QCOMPARE(ownedCount(state), bought ? 1 : 0);
    }

    void sellComponentCreditsSalePrice_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("money");
        QTest::addColumn<int>("moneyAfter");

        // Each entry costs 125. Entry 0 brings back all of it, 100 + 125 = 225, and the others
        // 112, so 100 becomes 212. In the last row only 47 fits below the largest 32-bit amount,
        // so the money stops at 2147483647 instead of turning negative.
        QTest::newRow("entry 0 at full price") << 0 << 0 << 100 << 225;
        QTest::newRow("entry 3 at nine tenths") << 1 << 3 << 100 << 212;
        QTest::newRow("last hard disk") << 3 << 11 << 0 << 112;
        QTest::newRow("no wrap past the largest amount") << 2 << 0 << 2147483600 << 2147483647;
    }

    void sellComponentCreditsSalePrice()
    {
        QFETCH(int, category);
        QFETCH(int, index);
        QFETCH(int, money);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        entryOf(state, category, index).Price = 125;
        ownedFlag(state, category, index) = true;
        // No row sells monitor 5. A new row that did would fail the last check, since the flag
        // would rightly be cleared.
        ownedFlag(state, 0, 5) = true; // another owned entry stays owned
        state.Money = money;

        sellComponent(state, state, category, index);

        QCOMPARE(state.Money, moneyAfter);
        QVERIFY(!ownedFlag(state, category, index));
        QVERIFY(ownedFlag(state, 0, 5));
    }

    void takeMotherboardOnlyWhenMoneyCovers_data()
    {
        QTest::addColumn<int>("owned");
        QTest::addColumn<int>("ownedPrice");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("moneyAfter");

        // The money is compared with the charge, not with the board's price: an upgrade from 80 to
        // 95 needs only 15. An exchange for an equal or cheaper board goes through with no money
        // at all, and the cheaper one returns nothing, so 50 stays 50.
        QTest::newRow("first purchase, one dollar short") << 0 << 0 << 120 << 119 << false << 119;
        QTest::newRow("first purchase, exact money") << 0 << 0 << 120 << 120 << true << 0;
        QTest::newRow("upgrade takes the difference") << 5 << 80 << 95 << 100 << true << 85;
        QTest::newRow("upgrade, exact money") << 5 << 80 << 95 << 15 << true << 0;
        QTest::newRow("upgrade, one dollar short") << 5 << 80 << 95 << 14 << false << 14;
        QTest::newRow("exchange at the same price, no money") << 5 << 80 << 80 << 0 << true << 0;
        QTest::newRow("exchange for a cheaper board") << 5 << 80 << 60 << 50 << true << 50;
    }

    void takeMotherboardOnlyWhenMoneyCovers()
    {
        QFETCH(int, owned);
        QFETCH(int, ownedPrice);
        QFETCH(int, price);
        QFETCH(int, money);
        QFETCH(bool, taken);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        if (owned != 0)
            state.Motherboards[owned].Price = ownedPrice;
        // Board 9 is the one taken in every row, so the owned board must have another number;
        // otherwise this line would overwrite its price.
        state.Motherboards[9].Price = price;
        state.MotherboardIndex = static_cast<uint8_t>(owned);
        state.Money = money;

        QCOMPARE(takeMotherboard(state, state, 9), taken);

        QCOMPARE(state.Money, moneyAfter);
        // A refusal must leave the old board in place, or 0 where there was none.
        QCOMPARE(int(state.MotherboardIndex), taken ? 9 : owned);
    }

    void upgradePathsChargeEachStep_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("money");
        QTest::addColumn<QList<int>>("moneyAfterEachStep");
        QTest::addColumn<int>("finalLevel");

        // The money runs 145 - 18 = 127, then 105, 70 and 0. With one dollar less, the next row
        // stops at 69, short of the 70 for the last step, and stays at level 3. The keyboard and
        // mouse rows end the same way, at 35 against 36 and 9 against 10.
        QTest::newRow("case, exact money") << "case" << 145 << QList<int>{127, 105, 70, 0} << 4;
        QTest::newRow("case, one dollar short") << "case" << 144 << QList<int>{126, 104, 69} << 3;
        QTest::newRow("case, plenty") << "case" << 1000 << QList<int>{982, 960, 925, 855} << 4;
        QTest::newRow("case, not even the first") << "case" << 17 << QList<int>{} << 0;
        QTest::newRow("keyboard, exact money") << "keyboard" << 43 << QList<int>{41, 36, 0} << 3;
        QTest::newRow("keyboard, one dollar short") << "keyboard" << 42 << QList<int>{40, 35} << 2;
        QTest::newRow("keyboard, plenty") << "keyboard" << 1000 << QList<int>{998, 993, 957} << 3;
        QTest::newRow("mouse, exact money") << "mouse" << 22 << QList<int>{19, 15, 10, 0} << 4;
        QTest::newRow("mouse, one dollar short") << "mouse" << 21 << QList<int>{18, 14, 9} << 3;
        QTest::newRow("mouse, plenty") << "mouse" << 1000 << QList<int>{997, 993, 988, 978} << 4;
    }

    // Presses the path's button until it refuses; a refusal changes nothing.
    void upgradePathsChargeEachStep()
    {
        QFETCH(QString, path);
        QFETCH(int, money);
        QFETCH(QList<int>, moneyAfterEachStep);
        QFETCH(int, finalLevel);
        test::WholeGame state = shopState();
        state.Money = money;
        const FixedPath& fixed = atLevel(state, path, 0);
        // The button the player sees is the one pressed.
        const auto press = [&] {
            // The button is worked out anew on each press, since the one shown moves on with the
            // level. At the end a complete case answers Ignored and a complete keyboard or mouse
            // Refused; either counts as not traded and stops the loop.
            return pressPathButton(state, fixed, seenButton(fixed, state)) == PathPress::Traded;
        };
        // Taken by reference, so it follows the level as the presses change it. Names other than
        // case and keyboard end up at the mouse; a floppy row would read the wrong field.
        const uint8_t& level =
            path == "case" ? state.CaseLevel : path == "keyboard" ? state.KeyboardLevel : state.MouseLevel;

        QList<int> moneyAfter;
        // The longest path has 4 steps. The limit of 10 only stops the loop if a path never
        // refuses, and the list comparison below then fails.
        for (int step = 0; step < 10 && press(); ++step) {
            moneyAfter << state.Money;
            QCOMPARE(int(level), step + 1);
        }

        QCOMPARE(moneyAfter, moneyAfterEachStep);
        QCOMPARE(int(level), finalLevel);
        // One more press after the path has stopped, to show that the refusal is repeatable and
        // costs nothing, whether it came from lack of money or from a finished path.
        const int32_t before = state.Money;
        QVERIFY(!press());
        QCOMPARE(state.Money, before);
        QCOMPARE(int(level), finalLevel);
    }

    void floppyTrade_data()
    {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("sell");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("ownedAfter");
        QTest::addColumn<int>("moneyAfter");

        // Button 0 buys for 15 and button 1 sells for 13. Buying a second drive or selling one
        // that is not there is refused with the money untouched. In the last row 2147483640 + 13
        // would pass the largest amount, so the money stops there.
        QTest::newRow("buy with 15") << false << false << 15 << true << true << 0;
        QTest::newRow("buy with 14") << false << false << 14 << false << false << 14;
        QTest::newRow("buy while owned") << true << false << 100 << false << true << 100;
        QTest::newRow("sell") << true << true << 0 << true << false << 13;
        QTest::newRow("sell while not owned") << false << true << 100 << false << false << 100;
        QTest::newRow("sell, no wrap past the largest amount")
            << true << true << 2147483640 << true << false << 2147483647;
    }

    void floppyTrade()
    {
        QFETCH(bool, owned);
        QFETCH(bool, sell);
        QFETCH(int, money);
        QFETCH(bool, done);
        QFETCH(bool, ownedAfter);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        state.FloppyOwned = owned;
        state.Money = money;

        QCOMPARE(pressPathButton(state, kFloppyPath, sell ? 1 : 0) == PathPress::Traded, done);

        QCOMPARE(state.FloppyOwned, ownedAfter);
        QCOMPARE(state.Money, moneyAfter);
    }

    void floppyBoughtAndSoldBackCostsTwo()
    {
        test::WholeGame state = shopState();
        state.Money = 100;
        QVERIFY(pressPathButton(state, kFloppyPath, 0) == PathPress::Traded);
        QVERIFY(pressPathButton(state, kFloppyPath, 1) == PathPress::Traded);
        // 100 - 15 + 13 = 98: the loss is the tenth kept back, rounded up to a whole dollar
        // because the sale price is rounded down.
        QCOMPARE(state.Money, 98);
        QVERIFY(!state.FloppyOwned);
    }

    void scsiPress_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<bool>("owned");
        QTest::addColumn<int>("money");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("ownedAfter");
        QTest::addColumn<int>("moneyAfter");

        // One button does both: ownership decides whether a press buys at full price or sells at
        // nine tenths. Exact money is enough to buy.
        QTest::newRow("buy, exact money") << 125 << false << 125 << true << true << 0;
        QTest::newRow("buy, one dollar short") << 125 << false << 124 << false << false << 124;
        QTest::newRow("sell 125") << 125 << true << 0 << true << false << 112;
        QTest::newRow("sell 10") << 10 << true << 0 << true << false << 9;
        // Nine tenths of 1 rounds down to 0. The sale still goes through and the controller is
        // gone, although the money does not change.
        QTest::newRow("sell 1") << 1 << true << 0 << true << false << 0;
        QTest::newRow("sell, no wrap past the largest amount")
            << 125 << true << 2147483600 << true << false << 2147483647;
    }

    void scsiPress()
    {
        QFETCH(int, price);
        QFETCH(bool, owned);
        QFETCH(int, money);
        QFETCH(bool, done);
        QFETCH(bool, ownedAfter);
        QFETCH(int, moneyAfter);
        test::WholeGame state = shopState();
        state.ScsiController.Price = price;
        state.ScsiOwned = owned;
        state.Money = money;

        // The answer is false only when a purchase is not covered by the money; the rows that sell
        // succeed whatever the money.
        QCOMPARE(pressScsi(state, state), done);

        QCOMPARE(state.ScsiOwned, ownedAfter);
        QCOMPARE(state.Money, moneyAfter);
    }

    // The buttons that trade nothing, whatever the state: every idle copy and
    // the case's "У вас уже есть корпус Full Tower"; the floppy's sale button
    // and every part's button trade.
    void buttonsThatTradeNothing_data()
    {
        // The path column is a position in the array of the test below: 0 case, 1 floppy, 2
        // keyboard, 3 mouse. The rows take the buttons on each side of the border, such as
        // keyboard 2 and 3 or mouse 3 and 4.
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("nothing");
        QTest::newRow("case AT") << 0 << 0 << false;
        QTest::newRow("case Full Tower") << 0 << 3 << false;
        QTest::newRow("case owned") << 0 << 4 << true;
        QTest::newRow("floppy") << 1 << 0 << false;
        QTest::newRow("floppy sale") << 1 << 1 << false;
        QTest::newRow("last keyboard") << 2 << 2 << false;
        QTest::newRow("first microphone copy") << 2 << 3 << true;
        QTest::newRow("last microphone copy") << 2 << 5 << true;
        QTest::newRow("last mouse") << 3 << 3 << false;
        QTest::newRow("first mouse copy") << 3 << 4 << true;
        QTest::newRow("last mouse copy") << 3 << 7 << true;
    }

    void buttonsThatTradeNothing()
    {
        QFETCH(int, path);
        QFETCH(int, button);
        QFETCH(bool, nothing);
        const FixedPath* const paths[] = {&kCasePath, &kFloppyPath, &kKeyboardPath, &kMousePath};
        // No state is passed, so the answer rests on the path and the button alone. It must agree
        // with pressPathButton, which gives Idle or Ignored for the buttons marked true here.
        QCOMPARE(pathButtonTradesNothing(*paths[path], button), nothing);
    }
};

// Makes a main that runs the slots without creating an application object, so the rules tested
// must not need one. The moc output is included after it because a class with Q_OBJECT is defined
// in a source file, not in a header.
QTEST_APPLESS_MAIN(TestShopRules)
#include "test_shop_rules.moc"
