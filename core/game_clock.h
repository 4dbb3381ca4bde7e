#pragma once

#include "game_state.h"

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

// Timer interval of a time speed, in ms: one tick is one game minute. Speeds
// 1..4 are 166, 50, 16 and 5 ms; any other value is the slowest, 1000 ms.
int timerIntervalMs(uint8_t timeSpeed);

// The money a game starts with, in dollars.
inline constexpr int32_t kStartingMoney = 1000;

// The speed a game starts at: "1 час за 3 с.", 50 ms.
inline constexpr uint8_t kOpeningTimeSpeed = 2;

// The play every new game starts from, at the start of the program and at
// "Новая": $1000, Sunday 2 January 2002, 08:01, nothing owned, the opening speed.
PlayState openingPlay();

} // namespace vostal
