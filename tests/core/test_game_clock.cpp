/*
 * Pins the game calendar's arithmetic, the texts made from numbers and times, the opening play and
 * the timer intervals, each against literal expected values. The table tests come in pairs: a slot
 * ending in _data fills the rows, and Qt runs the slot of the same name once per row. Times are
 * built with at() and compared as text through show(). The weekday names take the long way, from a
 * catalogue file on disk through start-up to the text. The slots share no state, so they can run
 * alone or in another order.
 */
#include "core/game_clock.h"
#include "core/startup.h"
#include "support/catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <utility>

using namespace vostal;

// QTest keeps table values in a QVariant, so GameTime has to be a known metatype before it can be
// a column. The macro must stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(vostal::GameTime)

namespace {

// A catalogue with just the weekday and month names filled in, both counted from 1. Weekday names
// such as "day1" show in a failure which index was read.
GameCatalogue calendarNames()
{
    GameCatalogue names;
    for (long d = 1; d <= 7; ++d)
        names.WeekdayNames[d] = "day" + std::to_string(d);
    // The array counts from 0 and MonthNames from 1, hence months[m - 1]: month 1 gets "января".
    // The names are in the genitive, as a date such as "3 января" needs.
    const char* months[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                            "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    for (long m = 1; m <= 12; ++m)
        names.MonthNames[m] = months[m - 1];
    return names;
}

// Takes plain ints so that rows need no casts. The year counts from 2000 (2 is 2002) and the
// weekday runs from 1, Monday, to 7, Sunday. The values fill GameTime by position, so this order
// must follow the order of its fields.
GameTime at(int year, int month, int day, int hour, int minute, int weekday)
{
    return GameTime{uint8_t(year), uint8_t(month), uint8_t(day), uint8_t(hour), uint8_t(minute), uint8_t(weekday)};
}

// Start-up reading a fixture catalogue from a temporary folder, no sounds.
class FolderSystem final : public SystemAccess {
public:
    explicit FolderSystem(std::string folder) : folder_(std::move(folder)) {}
    std::string programFolder() const override { return folder_; }
    // Start-up gets an empty string for the system folder and for both file searches, so the
    // program folder is the one place it is given.
    std::string systemFolder() const override { return {}; }
    std::string firstMatch(const std::string&) override { return {}; }
    std::string nextMatch() override { return {}; }

private:
    std::string folder_;
};

// Puts all six fields into the text, so equal texts mean equal times and a failed comparison
// prints both times readably. at(2, 1, 2, 8, 0, 7) becomes "2-1-2 8:0 w7".
QString show(const GameTime& t)
{
    return QString("%1-%2-%3 %4:%5 w%6")
        .arg(t.GameYear)
        .arg(t.GameMonth)
        .arg(t.GameDay)
        .arg(t.GameHour)
        .arg(t.GameMinute)
        .arg(t.GameWeekday);
}

} // namespace

class TestGameClock : public QObject {
    Q_OBJECT

private slots:
    void daysInMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("days");
        for (int m : {1, 3, 5, 7, 8, 10, 12})
            QTest::addRow("month %d", m) << m << 2 << 31;
        for (int m : {4, 6, 9, 11})
            QTest::addRow("month %d", m) << m << 2 << 30;
        // Year 0 is 2000, which has its 29 February. Year 4 below does not: the game's rule is not
        // the real calendar's, and a switch to the usual leap-year rule would fail that row.
        QTest::newRow("February 2000") << 2 << 0 << 29;
        QTest::newRow("February 2002") << 2 << 2 << 28;
        QTest::newRow("February 2004 is no leap year here") << 2 << 4 << 28;
        // Months outside 1..12 have 0 days, so no day number can be valid in them.
        QTest::newRow("month 0") << 0 << 2 << 0;
        QTest::newRow("month 13") << 13 << 2 << 0;
    }

    void daysInMonth()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(int, days);
        QCOMPARE(int(DaysInMonth(uint8_t(month), uint8_t(year))), days);
    }

    void numberTexts()
    {
        // Zero and positive numbers get a space where a negative one has its minus.
        QCOMPARE(signedDecimalText(8), std::string(" 8"));
        QCOMPARE(signedDecimalText(0), std::string(" 0"));
        QCOMPARE(signedDecimalText(-3), std::string("-3"));
        QCOMPARE(plainDecimalText(-250), std::string("-250"));
        QCOMPARE(twoDigitText(5), std::string("05"));
        QCOMPARE(twoDigitText(42), std::string("42"));
        QCOMPARE(yearText(10), std::string("2010"));
        QCOMPARE(moneyRowText(0), std::string("$0"));
        QCOMPARE(moneyRowText(-250), std::string("$-250"));
        // The magnitude of INT32_MIN does not fit in 32 bits, so code that negated the number
        // before printing it would overflow here.
        QCOMPARE(moneyRowText(INT32_MIN), std::string("$-2147483648"));
    }

    void tick_data()
    {
        QTest::addColumn<GameTime>("from");
        QTest::addColumn<GameTime>("to");
        // A day roll is an hour roll too: the rows that pass midnight expect both flags.
        QTest::addColumn<bool>("hourRolled");
        QTest::addColumn<bool>("dayRolled");
        QTest::newRow("a minute") << at(2, 1, 2, 8, 0, 7) << at(2, 1, 2, 8, 1, 7) << false << false;
        QTest::newRow("an hour") << at(2, 1, 2, 8, 59, 7) << at(2, 1, 2, 9, 0, 7) << true << false;
        QTest::newRow("a day, Sunday to Monday") << at(2, 1, 2, 23, 59, 7) << at(2, 1, 3, 0, 0, 1) << true << true;
        QTest::newRow("a day, Saturday to Sunday") << at(2, 1, 8, 23, 59, 6) << at(2, 1, 9, 0, 0, 7) << true << true;
        QTest::newRow("end of January") << at(2, 1, 31, 23, 59, 3) << at(2, 2, 1, 0, 0, 4) << true << true;
        QTest::newRow("28 February") << at(2, 2, 28, 23, 59, 4) << at(2, 3, 1, 0, 0, 5) << true << true;
        QTest::newRow("end of April") << at(2, 4, 30, 23, 59, 2) << at(2, 5, 1, 0, 0, 3) << true << true;
        // The only leap day in these rows: year 0 goes from 28 to 29 February, where year 2 above
        // goes straight to 1 March.
        QTest::newRow("29 February 2000") << at(0, 2, 28, 23, 59, 1) << at(0, 2, 29, 0, 0, 2) << true << true;
        QTest::newRow("new year") << at(2, 12, 31, 23, 59, 2) << at(3, 1, 1, 0, 0, 3) << true << true;
        // The calendar stops only at 23:59 on 31 December 2255, not earlier in that year.
        QTest::newRow("31 January 2255 goes on") << at(255, 1, 31, 23, 59, 1) << at(255, 2, 1, 0, 0, 2) << true << true;
        QTest::newRow("30 December 2255 goes on")
            << at(255, 12, 30, 23, 59, 3) << at(255, 12, 31, 0, 0, 4) << true << true;
        QTest::newRow("31 December 2255, 22:59 goes on")
            << at(255, 12, 31, 22, 59, 4) << at(255, 12, 31, 23, 0, 4) << true << false;
        // Year 255 is the largest a uint8_t holds, and one more would wrap to 0, the year 2000. So
        // the clock stands still here, and neither flag is set, even though the time is 23:59.
        QTest::newRow("last minute of the calendar stays")
            << at(255, 12, 31, 23, 59, 5) << at(255, 12, 31, 23, 59, 5) << false << false;
        QTest::newRow("the minute before it")
            << at(255, 12, 31, 23, 58, 5) << at(255, 12, 31, 23, 59, 5) << false << false;
    }

    void tick()
    {
        QFETCH(GameTime, from);
        QFETCH(GameTime, to);
        QFETCH(bool, hourRolled);
        QFETCH(bool, dayRolled);
        // advanceGameMinute changes its argument in place, so it works on a copy.
        GameTime time = from;
        const TickRolls rolls = advanceGameMinute(time);
        QCOMPARE(show(time), show(to));
        QCOMPARE(rolls.hourRolled, hourRolled);
        QCOMPARE(rolls.dayRolled, dayRolled);
    }

    void aYearOfTicksKeepsEveryFieldInRange()
    {
        GameTime time = at(2, 1, 2, 8, 0, 7);
        int days = 0;
        // 365 * 24 * 60 is 525600 minutes, with the ranges checked after each one, so a field that
        // is out of range for a single minute is caught too.
        for (int i = 0; i < 365 * 24 * 60; ++i) {
            const TickRolls rolls = advanceGameMinute(time);
            days += rolls.dayRolled;
            QVERIFY(time.GameMinute < 60 && time.GameHour < 24);
            QVERIFY(time.GameDay >= 1 && time.GameDay <= DaysInMonth(time.GameMonth, time.GameYear));
        }
        QCOMPARE(days, 365);
        // Year 2 has no 29 February, so 365 days lead to the same date in year 3. 365 is 52 weeks
        // and one day, which takes Sunday, 7, to Monday, 1.
        QCOMPARE(show(time), show(at(3, 1, 2, 8, 0, 1))); // 365 days: weekday moves on by one
    }

    void texts()
    {
        const GameCatalogue names = calendarNames();
        PlayState state = openingPlay();
        state.Time = at(2, 1, 3, 0, 0, 1);
        QCOMPARE(hourText(state.Time), std::string(" 0:"));
        QCOMPARE(minutesText(state.Time), std::string("00"));
        // In the row form the day stays unpadded while the month is padded to two digits.
        QCOMPARE(dateRowText(state.Time), std::string("3.01.2002"));
        QCOMPARE(weekdayText(names, state.Time), std::string("day1"));
        QCOMPARE(longDateText(names, state.Time), std::string(" 3 января 2002 г."));
        state.Time = at(10, 1, 1, 10, 5, 5);
        QCOMPARE(hourText(state.Time), std::string(" 10:"));
        QCOMPARE(minutesText(state.Time), std::string("05"));
        QCOMPARE(dateRowText(state.Time), std::string("1.01.2010"));
        QCOMPARE(longDateText(names, state.Time), std::string(" 1 января 2010 г."));
        state.Time = at(2, 12, 31, 9, 0, 2);
        QCOMPARE(dateRowText(state.Time), std::string("31.12.2002"));
        QCOMPARE(longDateText(names, state.Time), std::string(" 31 декабря 2002 г."));
    }

    // The names come from start-up; each weekday shows its own.
    void weekdayNames_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "Понедельник";
        QTest::newRow("2") << 2 << "Вторник";
        QTest::newRow("3") << 3 << "Среда";
        QTest::newRow("4") << 4 << "Четверг";
        QTest::newRow("5") << 5 << "Пятница";
        QTest::newRow("6") << 6 << "Суббота";
        QTest::newRow("7") << 7 << "Воскресенье";
    }

    void weekdayNames()
    {
        QFETCH(int, weekday);
        QFETCH(QString, name);
        QTemporaryDir folder;
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before Main reads it. Binary mode keeps the fixture's bytes as they are, line ends
        // included.
        std::ofstream(folder.filePath("Goods.txt").toStdString(), std::ios::binary)
            << test::makeCatalogueFixture().text();
        FolderSystem system(folder.path().toStdString());
        GameCatalogue catalogue;
        // Main's result tests false when start-up succeeds, so the check is negated.
        QVERIFY(!Main(catalogue, system));
        GameTime time;
        time.GameWeekday = uint8_t(weekday);
        QCOMPARE(QString::fromStdString(weekdayText(catalogue, time)), name);
    }

    // Every new game, the program's first and "Новая" alike, starts from this play.
    void everyGameStartsFromTheOpeningPlay()
    {
        const PlayState state = openingPlay();
        QCOMPARE(state.Money, 1000);
        QCOMPARE(show(state.Time), show(at(2, 1, 2, 8, 1, 7)));
        QCOMPARE(int(state.TimeSpeed), 2);
        // One sum covers four fields; it shows that each is 0 because none of them goes below 0.
        QCOMPARE(int(state.CaseLevel + state.KeyboardLevel + state.MouseLevel + state.MotherboardIndex), 0);
        QVERIFY(!state.FloppyOwned && !state.ScsiOwned);
        // A generic lambda, since the four lists differ in length.
        const auto ownedCount = [](const auto& flags) { return std::count(flags.begin(), flags.end(), true); };
        QCOMPARE(ownedCount(state.MonitorOwned) + ownedCount(state.ProcessorOwned) + ownedCount(state.MemoryOwned) +
                     ownedCount(state.HardDiskOwned),
                 0);
    }

    void timerIntervals()
    {
        const int expected[] = {1000, 166, 50, 16, 5};
        for (int speed = 0; speed < 5; ++speed)
            QCOMPARE(timerIntervalMs(uint8_t(speed)), expected[speed]);
        // A speed past the last one, 4, falls back to the interval of speed 0.
        QCOMPARE(timerIntervalMs(200), 1000);
    }
};

// This main makes no application object, so the code tested here must not need one.
QTEST_APPLESS_MAIN(TestGameClock)
#include "test_game_clock.moc"
