/*
 * Reads the system's monotonic and wall clocks afresh on each call, so the one shared instance
 * holds no state.
 */
#include "ui/platform/clock.h"

#include <ctime>

namespace vostal::ui {

int64_t SystemClock::monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // 2 s and 5 ns give 2'000'000'005.
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

LocalTime SystemClock::localTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int64_t SystemClock::wallClockNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Clock& systemClock()
{
    static SystemClock clock;
    return clock;
}

} // namespace vostal::ui
