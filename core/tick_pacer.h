#pragma once

#include <cstdint>

namespace vostal {

// Keeps game time at the chosen speed when the system timer fires late: each
// expiry asks how many ticks are due by the time elapsed on a monotonic clock
// since the speed was set. It never runs ahead of the speed, and after a long
// stall (a suspended laptop) it catches up a few ticks and forgets the rest
// instead of racing through hours.
//
// The first expiry after a restart runs one tick however late it comes: a
// window may set its speed well before its event loop runs the timer, and that
// wait is no game time owed to the player. The schedule itself still counts
// from the restart, as the system timer's does, so the expiries after it fall
// due on time instead of all looking a little early.
class TickPacer {
public:
    static constexpr int kMaxCatchUp = 8;

    // nowNs: a monotonic clock's reading when the timer starts at this interval.
    void restart(int intervalMs, int64_t nowNs)
    {
        intervalNs_ = static_cast<int64_t>(intervalMs > 0 ? intervalMs : 1) * 1'000'000;
        originNs_ = nowNs;
        ticksRun_ = 0;
        started_ = false;
    }

    // nowNs: the same clock's reading at an expiry. Returns the ticks to run now.
    int ticksDue(int64_t nowNs)
    {
        const int64_t expected = (nowNs - originNs_) / intervalNs_;
        if (!started_) {
            started_ = true;
            ticksRun_ = expected > 1 ? expected : 1;
            return 1;
        }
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
    bool started_ = false;
};

} // namespace vostal
