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
    // The first expiry runs one tick however late the event loop got to it.
    void firstExpiryAnchorsTheSchedule_data()
    {
        QTest::addColumn<int64_t>("firstExpiry");
        QTest::newRow("on time") << 50 * ms;
        QTest::newRow("early") << 1 * ms;
        QTest::newRow("300 ms late") << 350 * ms;
        QTest::newRow("an hour late") << 3'600'000 * ms;
    }

    void firstExpiryAnchorsTheSchedule()
    {
        QFETCH(int64_t, firstExpiry);
        TickPacer pacer;
        pacer.restart(50);
        QCOMPARE(pacer.ticksDue(firstExpiry), 1);
        QCOMPARE(pacer.ticksDue(firstExpiry + 49 * ms), 0);
        QCOMPARE(pacer.ticksDue(firstExpiry + 50 * ms), 1);
    }

    // The ticks the elapsed time asks for, never more.
    void keepsToTheSpeed()
    {
        TickPacer pacer;
        pacer.restart(5);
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
        pacer.restart(10);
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
        pacer.restart(1000);
        QCOMPARE(pacer.ticksDue(1000 * ms), 1);
        pacer.restart(16);
        QCOMPARE(pacer.ticksDue(1001 * ms), 1);
        QCOMPARE(pacer.ticksDue(1016 * ms), 0);
        QCOMPARE(pacer.ticksDue(1017 * ms), 1);
        QCOMPARE(pacer.ticksDue(1049 * ms), 2);
    }
};

QTEST_APPLESS_MAIN(TestTickPacer)
#include "test_tick_pacer.moc"
