#pragma once

#include "game_state.h"

#include <array>
#include <cstdint>
#include <string>

namespace vostal {

// Days of a month; the calendar knows only one leap year, 2000 (offset 0).
uint8_t DaysInMonth(uint8_t month, uint8_t year);

// What one tick changed, so the windows rewrite only the texts whose unit rolled.
struct TickRolls {
    bool minuteAdvanced = false;
    bool hourRolled = false;
    bool dayRolled = false;
};

// Adds one game minute and carries it into hours, days, weekdays, months and
// years. The calendar stops for good at 23:59 on 31 December 2255.
TickRolls advanceGameMinute(GameTime& time);

// Number texts used by the clock and the status rows.
std::string signedDecimalText(long long number); // " 8", "-3"
std::string plainDecimalText(long long number);  // "8", "-3"
std::string twoDigitText(long long number);      // "05", "42"
std::string yearText(uint8_t gameYear);          // "2002"

// The six texts the clock writes; the names of the weekdays and months are the
// catalogue's.
std::string minutesText(const GameTime& time);
std::string hourText(const GameTime& time);
std::string moneyRowText(int32_t money);
std::string dateRowText(const GameTime& time);
std::string weekdayText(const GameCatalogue& names, const GameTime& time);
std::string longDateText(const GameCatalogue& names, const GameTime& time);

// The speeds the time menu offers, slowest first; a speed is its place here. Each
// is a caption, with its Alt+letter marked (&: the letter is underlined, the
// caption reads the same; marked letters differ within the menu), and the timer
// interval in ms, one tick being one game minute. A saved game's speed is read
// within this table, and the menu has an entry for each row.
struct TimeSpeedStep {
    const char* caption;
    int intervalMs;
};
inline constexpr std::array<TimeSpeedStep, 5> kTimeSpeeds = {{
    {"1 час за 1 &мин.", 1000},
    {"1 час за 1&0 с.", 166},
    {"1 час за &3 с.", 50},
    {"1 час за 1 &с.", 16},
    {"3 &часа за 1 с.", 5},
}};

// Timer interval of a time speed, in ms; a value past the table is the slowest.
int timerIntervalMs(uint8_t timeSpeed);

// The money a game starts with, in dollars.
inline constexpr int32_t kStartingMoney = 1000;

// The speed a game starts at: "1 час за 3 с.", 50 ms.
inline constexpr uint8_t kOpeningTimeSpeed = 2;

// The play every new game starts from, at the start of the program and at
// "Новая": $1000, Sunday 2 January 2002, 08:01, nothing owned, the opening speed.
PlayState openingPlay();

} // namespace vostal
