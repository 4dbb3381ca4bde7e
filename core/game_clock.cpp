/*
 * Steps the game calendar by single minutes and turns times, dates and money into display text.
 * advanceGameMinute changes the caller's GameTime in place, hands midnight to rollDay, and returns
 * flags for the units that rolled. The text functions only read their arguments and build on the
 * plain, signed and two-digit number helpers.
 */
#include "game_clock.h"

namespace vostal {

uint8_t DaysInMonth(uint8_t month, uint8_t year)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return year == 0 ? 29 : 28;
    // With length 0 for a month outside 1 to 12, rollDay leaves that month at the next midnight.
    default: return 0;
    }
}

namespace {

bool isLastMinuteOfCalendar(const GameTime& t)
{
    return t.GameYear == 255 && t.GameMonth == 12 && t.GameDay == 31 && t.GameHour == 23 && t.GameMinute == 59;
}

void rollDay(GameTime& t)
{
    t.GameHour = 0;
    const uint8_t monthLength = DaysInMonth(t.GameMonth, t.GameYear);
    ++t.GameDay;
    // The remainder wraps 7 to 1: 6 % 7 + 1 = 7, then 7 % 7 + 1 = 1.
    t.GameWeekday = static_cast<uint8_t>(t.GameWeekday % 7 + 1);
    if (t.GameDay > monthLength) {
        t.GameDay = static_cast<uint8_t>(t.GameDay - monthLength);
        ++t.GameMonth;
        if (t.GameMonth > 12) {
            t.GameMonth = 1;
            ++t.GameYear;
        }
    }
}

} // namespace

TickRolls advanceGameMinute(GameTime& t)
{
    TickRolls rolls;
    // Must come before any change: GameYear is a uint8_t, so one more year after 255 would wrap to
    // 0, the year 2000.
    if (isLastMinuteOfCalendar(t))
        return rolls;
    rolls.minuteAdvanced = true;
    ++t.GameMinute;
    // Tests equality, so the minute must come in as 0 to 59.
    if (t.GameMinute == 60) {
        rolls.hourRolled = true;
        t.GameMinute = 0;
        ++t.GameHour;
        if (t.GameHour == 24) {
            rolls.dayRolled = true;
            rollDay(t);
        }
    }
    return rolls;
}

std::string plainDecimalText(long long number)
{
    return std::to_string(number);
}

std::string signedDecimalText(long long number)
{
    // A space stands where the minus would be, so hour 8 becomes " 8:" in hourText.
    return number < 0 ? plainDecimalText(number) : " " + plainDecimalText(number);
}

std::string twoDigitText(long long number)
{
    const std::string text = "0" + plainDecimalText(number);
    // Keeps the last two characters: 5 gives "05", 42 goes through "042" to "42", and 123 would
    // lose its hundreds.
    return text.substr(text.size() - 2);
}

std::string yearText(uint8_t gameYear)
{
    return plainDecimalText(2000 + gameYear);
}

std::string minutesText(const GameTime& t)
{
    return twoDigitText(t.GameMinute);
}

std::string hourText(const GameTime& t)
{
    return signedDecimalText(t.GameHour) + ":";
}

std::string moneyRowText(int32_t money)
{
    return "$" + plainDecimalText(money);
}

std::string dateRowText(const GameTime& t)
{
    return plainDecimalText(t.GameDay) + "." + twoDigitText(t.GameMonth) + "." + yearText(t.GameYear);
}

std::string weekdayText(const GameCatalogue& names, const GameTime& t)
{
    return names.WeekdayNames[t.GameWeekday];
}

std::string longDateText(const GameCatalogue& names, const GameTime& t)
{
    return signedDecimalText(t.GameDay) + " " + names.MonthNames[t.GameMonth] + " " + yearText(t.GameYear) + " г.";
}

int timerIntervalMs(uint8_t timeSpeed)
{
    return timeSpeed < kTimeSpeeds.size() ? kTimeSpeeds[timeSpeed].intervalMs : kTimeSpeeds.front().intervalMs;
}

PlayState openingPlay()
{
    PlayState play;
    play.Money = kStartingMoney;
    play.Time = {.GameYear = 2, .GameMonth = 1, .GameDay = 2, .GameHour = 8, .GameMinute = 1, .GameWeekday = 7};
    play.TimeSpeed = kOpeningTimeSpeed;
    return play;
}

} // namespace vostal
