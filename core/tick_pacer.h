#pragma once

#include <cstdint>

namespace vostal {

// Keeps game time at the chosen speed when the system timer fires late: each
// expiry asks how many ticks are due by the time elapsed on a monotonic clock.
// It never runs ahead of the speed, and after a long stall (a suspended laptop)
// it catches up a few ticks and forgets the rest instead of racing through hours.
//
// The schedule is anchored at the first expiry after restart(), not at restart()
// itself: a window may set its speed long before its event loop runs the timer,
// and that wait is no game time owed to the player.
class TickPacer {
public:
    static constexpr int kMaxCatchUp = 8;

    void restart(int intervalMs)
    {
        intervalNs_ = static_cast<int64_t>(intervalMs > 0 ? intervalMs : 1) * 1'000'000;
        anchored_ = false;
        ticksRun_ = 0;
    }

    // nowNs: a monotonic clock's reading. Returns the ticks to run now.
    int ticksDue(int64_t nowNs)
    {
        if (!anchored_) {
            // The first expiry is one full interval after the schedule's origin.
            originNs_ = nowNs - intervalNs_;
            anchored_ = true;
        }
        const int64_t expected = (nowNs - originNs_) / intervalNs_;
        int64_t due = expected - ticksRun_;
        if (due > kMaxCatchUp) {
            ticksRun_ = expected - kMaxCatchUp;
            due = kMaxCatchUp;
        }
        if (due <= 0)
            return 0;
        ticksRun_ += due;
        return static_cast<int>(due);
    }

private:
    int64_t intervalNs_ = 50'000'000;
    int64_t originNs_ = 0;
    int64_t ticksRun_ = 0;
    bool anchored_ = false;
};

} // namespace vostal
