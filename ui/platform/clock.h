#pragma once

#include "core/local_time.h"

#include <cstdint>

namespace vostal::ui {

// The game's one source of real time: the game clock's pacer and the autosave
// read it, and the autosave names its files by it, so tests set the time
// instead of waiting for it, and move one clock for both.
class Clock {
public:
    virtual ~Clock() = default;
    // Nanoseconds of a clock that never goes back: the pacer counts its ticks by it.
    virtual int64_t monotonicNs() = 0;
    // The same clock in milliseconds, as the autosave counts its interval.
    int64_t monotonicMs() { return monotonicNs() / 1'000'000; }
    // The wall clock, in the player's time zone.
    virtual LocalTime localTime() = 0;
    // The wall clock as file times are kept: nanoseconds since the epoch.
    virtual int64_t wallClockNs() = 0;
};

class SystemClock final : public Clock {
public:
    int64_t monotonicNs() override;
    LocalTime localTime() override;
    int64_t wallClockNs() override;
};

// The system's own clock, which the launcher hands the game's services.
Clock& systemClock();

} // namespace vostal::ui
