#pragma once

namespace vostal {

// A moment of the wall clock, in the player's time zone.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

} // namespace vostal
