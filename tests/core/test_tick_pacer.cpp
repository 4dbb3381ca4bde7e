// The pacer decides how many game minutes each timer expiry runs.

#include "core/tick_pacer.h"

#include <QtTest>

using namespace vostal;

namespace {

constexpr int64_t ms = 1'000'000;

} // namespace

class TestTickPacer : public QObject {
    Q_OBJECT

private slots:
    // The first expiry runs one tick however late the event loop got to it;
    // the next falls due on the schedule counted from the restart.
    void firstExpiryRunsOneTick_data()
    {
        QTest::addColumn<int64_t>("firstExpiry");
        QTest::addColumn<int64_t>("nextDue");
        QTest::newRow("on time") << 50 * ms << 100 * ms;
        QTest::newRow("early") << 1 * ms << 100 * ms;
        QTest::newRow("10 ms late") << 60 * ms << 100 * ms;
        QTest::newRow("300 ms late") << 350 * ms << 400 * ms;
        QTest::newRow("an hour late") << 3'600'000 * ms << 3'600'050 * ms;
    }

    void firstExpiryRunsOneTick()
    {
        QFETCH(int64_t, firstExpiry);
        QFETCH(int64_t, nextDue);
        TickPacer pacer;
        pacer.restart(50, 0);
        QCOMPARE(pacer.ticksDue(firstExpiry), 1);
        QCOMPARE(pacer.ticksDue(nextDue - 1 * ms), 0);
        QCOMPARE(pacer.ticksDue(nextDue), 1);
    }

    // A system timer that fired late once keeps its own schedule: its next
    // expiries are one interval after the start's multiples, and each must run
    // its tick, not look early and lose a minute for good.
    void lateFirstExpiryLosesNoLaterTick()
    {
        TickPacer pacer;
        pacer.restart(1000, 0);
        QCOMPARE(pacer.ticksDue(1040 * ms), 1);
        int total = 1;
        for (int64_t expiry = 2000; expiry <= 10'000; expiry += 1000)
            total += pacer.ticksDue((expiry + 1) * ms);
        QCOMPARE(total, 10);
    }

    // The ticks the elapsed time asks for, never more.
    void keepsToTheSpeed()
    {
        TickPacer pacer;
        pacer.restart(5, 0);
        QCOMPARE(pacer.ticksDue(5 * ms), 1);
        QCOMPARE(pacer.ticksDue(9 * ms), 0); // early expiry
        QCOMPARE(pacer.ticksDue(10 * ms), 1);
        QCOMPARE(pacer.ticksDue(10 * ms), 0); // nothing new
        QCOMPARE(pacer.ticksDue(22 * ms), 2); // late: catches up to 4 in all
        int total = 4;
        for (int64_t t = 23; t <= 1005; ++t)
            total += pacer.ticksDue(t * ms);
        QCOMPARE(total, 201); // 1005 ms at 5 ms a tick
    }

    // A long stall catches up eight ticks, not hours of game time.
    void catchUpStopsAtEight()
    {
        TickPacer pacer;
        pacer.restart(10, 0);
        QCOMPARE(pacer.ticksDue(10 * ms), 1);
        QCOMPARE(pacer.ticksDue(60'010 * ms), 8);
        QCOMPARE(pacer.ticksDue(60'019 * ms), 0);
        QCOMPARE(pacer.ticksDue(60'020 * ms), 1);
        // Just at the limit nothing is forgotten.
        QCOMPARE(pacer.ticksDue(60'100 * ms), 8);
    }

    // A new speed starts a new schedule; what was run at the old one is not owed.
    void restartForgetsTheOldSchedule()
    {
        TickPacer pacer;
        pacer.restart(1000, 0);
        QCOMPARE(pacer.ticksDue(1000 * ms), 1);
        pacer.restart(16, 1001 * ms);
        QCOMPARE(pacer.ticksDue(1017 * ms), 1);
        QCOMPARE(pacer.ticksDue(1032 * ms), 0);
        QCOMPARE(pacer.ticksDue(1033 * ms), 1);
        QCOMPARE(pacer.ticksDue(1065 * ms), 2);
    }
};

QTEST_APPLESS_MAIN(TestTickPacer)
#include "test_tick_pacer.moc"
