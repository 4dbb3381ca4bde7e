#pragma once

// The machine stalling the test's threads. On the build machine (two virtual
// processors) a real-time thread asked to wake every 5 ms woke 20 to 100 ms
// late about once in 3 s, with both processors kept busy: the host had taken
// the processor away. No sound server keeps a 23 ms period whole through that,
// and PipeWire then drops a whole period of a stream, or of a recording. The
// sound tests excuse such a loss only when a stall was seen while the sound
// played, in whole periods, and as many as the stall could have cost.
//
// One watcher per processor the test may run on, each held to its processor
// and raised to real time where allowed, wakes every 2 ms and notes each time
// it woke later than kStall.

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vostal::test {

class StallWatch {
public:
    using Clock = std::chrono::steady_clock;
    // Later than this counts as a stall: well beyond an ordinary wake-up
    // (under 1 ms at real-time priority), well within a period.
    static constexpr auto kStall = std::chrono::milliseconds(5);

    struct Stall {
        Clock::time_point from, to;
    };

    StallWatch()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            CPU_SET(0, &allowed);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
                watchers_.emplace_back([this, cpu] { watch(cpu); });
    }
    ~StallWatch()
    {
        stop_ = true;
        for (std::thread& watcher : watchers_)
            watcher.join();
    }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // The stalls that ended after since.
    std::vector<Stall> since(Clock::time_point since) const
    {
        const std::lock_guard lock(mutex_);
        std::vector<Stall> found;
        std::copy_if(stalls_.begin(), stalls_.end(), std::back_inserter(found),
                     [&](const Stall& stall) { return stall.to > since; });
        return found;
    }

    // The frames (at rate) a graph running in periods of the given frames may
    // have dropped for the stalls that ended after since: each stall's length
    // in whole periods, and one more for the period it began in.
    long excusedFrames(Clock::time_point from, long period, int rate) const
    {
        long frames = 0;
        for (const Stall& stall : since(from)) {
            const auto length = std::chrono::duration_cast<std::chrono::microseconds>(stall.to - stall.from).count();
            const long stalledFrames = long(length * rate / 1000000);
            frames += (stalledFrames / period + 2) * period;
        }
        return frames;
    }

private:
    void watch(int cpu)
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        // Where the test may not, the watcher runs at the test's priority and
        // sees more stalls than the server has: it excuses more, never less.
        const sched_param realTime{sched_get_priority_max(SCHED_FIFO) - 1};
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        while (!stop_) {
            next.tv_nsec += 2000000;
            if (next.tv_nsec >= 1000000000) {
                next.tv_nsec -= 1000000000;
                ++next.tv_sec;
            }
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
            }
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::int64_t lateNs =
                (std::int64_t(now.tv_sec) - next.tv_sec) * 1000000000 + (now.tv_nsec - next.tv_nsec);
            if (lateNs > std::chrono::nanoseconds(kStall).count()) {
                const Clock::time_point end = Clock::now();
                {
                    const std::lock_guard lock(mutex_);
                    stalls_.push_back({end - std::chrono::nanoseconds(lateNs), end});
                }
                next = now;
            }
        }
    }

    std::vector<std::thread> watchers_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Stall> stalls_; // guarded by mutex_
};

} // namespace vostal::test
