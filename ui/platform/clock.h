#pragma once

#include "core/local_time.h"

#include <cstdint>

namespace vostal::ui {

// The real time the autosave is timed and named by, so tests set the time
// instead of waiting for it.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a clock that never goes back.
    virtual int64_t monotonicMs() = 0;
    // The wall clock, in the player's time zone.
    virtual LocalTime localTime() = 0;
    // The wall clock as file times are kept: nanoseconds since the epoch.
    virtual int64_t wallClockNs() = 0;
};

class SystemClock final : public Clock {
public:
    int64_t monotonicMs() override;
    LocalTime localTime() override;
    int64_t wallClockNs() override;
};

// The one the game uses, and the default of Services.
Clock& systemClock();

} // namespace vostal::ui
