#pragma once
// The lunar clock tool's rules: the calendar card's wording, the solar-term list of a year, the
// analog clock's hand angles and the reminders' firing. Pure functions; texts are GBK bytes.
#include "calendar/chinese_calendar.h"

#include <string>
#include <vector>

namespace divuza::calendar {

/// Day of the week of a Gregorian date, 0 = Sunday .. 6 = Saturday.
int weekdayOf(int year, int month, int day);
/// "星期日" .. "星期六" (GBK); empty outside 0..6.
std::string weekdayName(int weekday);

/// The text under a date in the lunar month calendar: the name of the solar term that begins that
/// day, else the lunar month on its first day (正月, 闰六月 ...), else the lunar day (初二 .. 三十);
/// empty outside the calendar's range.
std::string calendarCellText(int year, int month, int day);

/// First and last Gregorian dates that solarToLunar converts.
GregorianDate firstLunarConvertibleDate();
GregorianDate lastLunarConvertibleDate();

/// The texts of the calendar card for a moment.
struct CardTexts {
    std::string yearMonth; ///< 2015年8月
    std::string day;       ///< 22
    std::string weekday;   ///< 星期六
    bool weekend = false;  ///< Saturday or Sunday: day and weekday are drawn red
    std::string lunar;     ///< 农历:二零一五年七月初九 (农历: alone outside the calendar's range)
    std::string pillars;   ///< 四柱:乙未 甲申 庚午 壬午
    std::string time;      ///< 12:05:09
};
CardTexts cardTexts(const DateTime &now);

/// A term moment as 2015年2月4日11时58分20秒; the time is shortened to 时 and 分 when the
/// seconds are 0, to 时 alone when minutes and seconds are 0, and left out at midnight.
std::string termMomentText(const DateTime &moment);
/// The 24 lines "name:moment" of a Gregorian year in public order (立春 first, 小寒 and 大寒 of
/// January of the same year last); empty outside the term table's years.
std::vector<std::string> termListOfYear(int year);

/// Angles in degrees, clockwise from 3 o'clock, of the analog clock's hands.
struct HandAngles {
    double hour = 0;
    double minute = 0;
    double second = 0;
};
/// The hour hand moves in 3-degree steps every 6 minutes; minute and second hands in 6-degree steps.
HandAngles handAngles(int hour, int minute, int second);

/// Seconds since 1901-01-01 00:00:00 of a moment (a plain count of civil seconds).
long long secondsOf(const DateTime &t);
/// The moment of a second count (inverse of secondsOf).
DateTime momentOfSeconds(long long seconds);

/// One tick of the rest reminder.
struct RestTick {
    long long bar = 0; ///< the progress bar's value (seconds into the current period)
    bool fire = false; ///< show the rest message now
    int restCount = 0; ///< reminders shown so far, after this tick
};
/// The rest reminder at `elapsed` seconds after its start, every `minutes` minutes, with
/// `restCount` reminders shown. It fires once when a period's end has been reached; periods that
/// passed while no tick came (a skipped second, a long-open message) are not caught up.
RestTick restTick(long long elapsed, int restCount, int minutes);

/// True when a one-time moment `target` lies in (previous, now]: a tick that skipped a second
/// still fires, and a moment already past at the first tick never does.
bool momentReached(long long previous, long long now, long long target);

} // namespace divuza::calendar
