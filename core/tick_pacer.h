#pragma once

#include <cstdint>

namespace vostal {

// Keeps game time at the chosen speed when the system timer fires late: each
// expiry asks how many ticks are due by the elapsed time since the speed was set.
// It never runs ahead of the speed, and after a long stall (a suspended laptop)
// it catches up a few ticks and forgets the rest instead of racing through hours.
class TickPacer {
public:
    static constexpr int kMaxCatchUp = 8;

    void restart(int intervalMs)
    {
        intervalNs_ = static_cast<int64_t>(intervalMs > 0 ? intervalMs : 1) * 1'000'000;
        ticksRun_ = 0;
    }

    // elapsedNs: time since restart(). Returns the ticks to run now.
    int ticksDue(int64_t elapsedNs)
    {
        const int64_t expected = elapsedNs / intervalNs_;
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
    int64_t ticksRun_ = 0;
};

} // namespace vostal
