#include "calendar/lunar_clock.h"

#include <cstdio>

namespace divuza::calendar {
namespace {

const char *const kWeekdays[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int weekdayOf(int year, int month, int day) {
    // 1901-01-01 was a Tuesday.
    const long d = daysSince1901(year, month, day);
    return static_cast<int>(((d + 2) % 7 + 7) % 7);
}

std::string weekdayName(int weekday) {
    return weekday >= 0 && weekday <= 6 ? kWeekdays[weekday] : "";
}

std::string calendarCellText(int year, int month, int day) {
    if (const int c = termOnDate(year, month, day))
        return solarTermName(c >= 3 ? c - 2 : c + 22);
    LunarDate lunar;
    if (!solarToLunar(year, month, day, lunar))
        return {};
    const LunarDateText t = lunarDateText(lunar.year, lunar.month, lunar.day);
    if (lunar.day == 1)
        return (lunar.leap ? "闰" : "") + t.month + "月";
    return t.day;
}

GregorianDate firstLunarConvertibleDate() {
    GregorianDate d;
    lunarToSolar(LunarDate{kFirstLunarYear, 1, 1, false}, d);
    return d;
}

GregorianDate lastLunarConvertibleDate() {
    // The last lunar year's end, stepped back to the last day the conversion accepts.
    GregorianDate d;
    const bool leap12 = leapMonthOf(kLastLunarYear) == 12;
    lunarToSolar(LunarDate{kLastLunarYear, 12, lunarMonthDays(kLastLunarYear, 12, leap12), leap12}, d);
    long n = daysSince1901(d.year, d.month, d.day);
    LunarDate probe;
    while (!solarToLunar(d, probe) && n > 0)
        d = dateFromDays1901(--n);
    return d;
}

CardTexts cardTexts(const DateTime &now) {
    CardTexts c;
    c.yearMonth = std::to_string(now.year) + "年" + std::to_string(now.month) + "月";
    c.day = std::to_string(now.day);
    const int wd = weekdayOf(now.year, now.month, now.day);
    c.weekday = weekdayName(wd);
    c.weekend = wd == 0 || wd == 6;
    c.lunar = "农历:";
    LunarDate lunar;
    if (solarToLunar(now, lunar)) {
        const LunarDateText t = lunarDateText(lunar.year, lunar.month, lunar.day);
        c.lunar += t.year + "年" + t.month + "月" + t.day;
    }
    const FourPillars p = fourPillarsOf(now);
    c.pillars = "四柱:" + p.yearName + " " + p.monthName + " " + p.dayName + " " + p.hourName;
    c.time = twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);
    return c;
}

std::string termMomentText(const DateTime &m) {
    std::string s = std::to_string(m.year) + "年" + std::to_string(m.month) + "月" + std::to_string(m.day) + "日";
    if (m.hour == 0 && m.minute == 0 && m.second == 0)
        return s;
    s += std::to_string(m.hour) + "时";
    if (m.minute == 0 && m.second == 0)
        return s;
    s += std::to_string(m.minute) + "分";
    if (m.second == 0)
        return s;
    return s + std::to_string(m.second) + "秒";
}

std::vector<std::string> termListOfYear(int year) {
    std::vector<std::string> lines;
    if (year < kFirstTermYear || year > kLastTermYear)
        return lines;
    for (int n = 1; n <= 24; ++n)
        lines.push_back(solarTermName(n) + ":" + termMomentText(solarTermMoment(year, n)));
    return lines;
}

HandAngles handAngles(int hour, int minute, int second) {
    const int h = ((hour % 12) + 12) % 12;
    return HandAngles{h * 30.0 + (minute / 6) * 3.0 - 90.0, (minute - 15) * 6.0, (second - 15) * 6.0};
}

long long secondsOf(const DateTime &t) {
    return static_cast<long long>(daysSince1901(t.year, t.month, t.day)) * 86400 + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

DateTime momentOfSeconds(long long seconds) {
    const long long days = floorDiv(seconds, 86400);
    const long long rest = seconds - days * 86400;
    const GregorianDate d = dateFromDays1901(static_cast<long>(days));
    return DateTime{d.year,
                    d.month,
                    d.day,
                    static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60),
                    static_cast<int>(rest % 60)};
}

RestTick restTick(long long elapsed, int restCount, int minutes) {
    RestTick t;
    t.restCount = restCount;
    if (minutes <= 0 || elapsed < 0)
        return t;
    const long long period = minutes * 60LL;
    if (elapsed >= (restCount + 1) * period) {
        t.fire = true;
        t.restCount = static_cast<int>(elapsed / period);
    }
    t.bar = elapsed - t.restCount * period;
    return t;
}

bool momentReached(long long previous, long long now, long long target) {
    return previous < target && target <= now;
}

} // namespace divuza::calendar
