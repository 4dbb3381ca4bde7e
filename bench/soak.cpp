// The soak: the real main window's clock handler from the opening minute to
// the calendar's last, 23:59 on 31 December 2255. At every year roll it checks
// the date row and the clock window's texts, and that the year only ever went
// up by one; at the end, that the calendar stands still. Prints ticks per second.
//
//   build/bench/soak [--clock-window]
//
// With --clock-window the clock window is loaded from the start, as for a player
// who keeps it open: every tick then writes its labels, and each year roll
// checks its date too (slower by far).

#include "bench_game.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

namespace {

int fail(const QString& what)
{
    std::printf("FAILED: %s\n", qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    vostal::bench::preferOffscreen();
    QApplication app(argc, argv);
    vostal::ui::setUpApplication(app);

    // The tests' fakes: a clock the soak moves, and a saves folder of its own. The
    // autosave reads the same clock but writes nothing: a new game no one touched
    // only grows older.
    vostal::test::FakeServices fakes;
    vostal::bench::BenchGame game(fakes.services);
    if (!game.start())
        return 1;
    const vostal::PlayState& play = game.play;
    vostal::ui::frmComp& window = *game.window;
    if (argc > 1 && QByteArray(argv[1]) == "--clock-window")
        window.clockWindow();

    // The handler itself, with a clock that moves eight intervals per call: the
    // pacer's largest step, so each call runs eight game minutes.
    const int64_t stepMs = int64_t{window.Timer1->interval()} * 8;

    QElapsedTimer clock;
    clock.start();
    long long ticks = 0;
    int year = play.Time.GameYear;
    const vostal::GameTime last{255, 12, 31, 23, 59, 0};
    const auto atEnd = [&] {
        const auto& t = play.Time;
        return t.GameYear == last.GameYear && t.GameMonth == last.GameMonth && t.GameDay == last.GameDay &&
               t.GameHour == last.GameHour && t.GameMinute == last.GameMinute;
    };
    while (!atEnd()) {
        fakes.clock.advance(stepMs);
        const int minuteBefore = play.Time.GameMinute;
        window.Timer1_Timer();
        ticks += (play.Time.GameMinute - minuteBefore + 60) % 60;
        if (play.Time.GameYear != year) {
            if (play.Time.GameYear != year + 1)
                return fail(QStringLiteral("the year went from %1 to %2").arg(year).arg(play.Time.GameYear));
            year = play.Time.GameYear;
            const QString full = QString::number(2000 + year);
            // The roll happened within the last eight minutes, on 1 January.
            if (play.Time.GameMonth != 1 || play.Time.GameDay != 1 || play.Time.GameHour != 0)
                return fail(QStringLiteral("year %1 began at %2.%3 %4h")
                                .arg(full)
                                .arg(play.Time.GameDay)
                                .arg(play.Time.GameMonth)
                                .arg(play.Time.GameHour));
            if (window.List5->item(3)->text() != QStringLiteral("1.01.") + full)
                return fail(QStringLiteral("date row %1 in %2").arg(window.List5->item(3)->text(), full));
            if (vostal::ui::frmClock* shown = window.loadedClockWindow()) {
                if (shown->Label3->text() != QStringLiteral(" 1 января %1 г.").arg(full))
                    return fail(QStringLiteral("clock date %1 in %2").arg(shown->Label3->text(), full));
            }
        }
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    // The calendar's last minute stays.
    fakes.clock.advance(stepMs);
    window.Timer1_Timer();
    if (!atEnd())
        return fail(QStringLiteral("the calendar moved past its last minute"));
    if (window.List5->item(3)->text() != QStringLiteral("31.12.2255"))
        return fail(QStringLiteral("final date row %1").arg(window.List5->item(3)->text()));
    std::printf("%lld game minutes, 2002 to 23:59 31.12.2255, in %.1f s: %.2f million ticks/s; every year roll "
                "checked%s\n",
                ticks, seconds, static_cast<double>(ticks) / seconds / 1e6,
                window.loadedClockWindow() ? ", the clock window's too" : "");
    return 0;
}
