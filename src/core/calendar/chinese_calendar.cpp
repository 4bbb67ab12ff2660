#include "calendar/chinese_calendar.h"

#include <algorithm>

namespace divuza::calendar {
namespace {

// Term moments, Beijing time, per Gregorian year 1880-2100 in calendar order:
// month, day, hour, minute, second. Made by assets/calendar/make_calendar_tables.py.
const unsigned char kTerms[kLastTermYear - kFirstTermYear + 1][24][5] = {
#include "../../../assets/calendar/solar_terms.inc"
};

// Lunar years 1900-2100 (kLeapNibbles, kMonthBits). Made by assets/calendar/make_calendar_tables.py.
#include "../../../assets/calendar/lunar_years.inc"

const char *const kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char *const kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const char *const kTermNames[24] = {"立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满",
                                    "芒种", "夏至", "小暑", "大暑", "立秋", "处暑", "白露", "秋分",
                                    "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};
const char *const kNumerals[10] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

constexpr long kLunarAnchor = -335; // 1900-01-31 is day 335 before 1901-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (months outside 1..12 roll the year).
long daysFromCivil(long y, long m, long d) {
    y += (m - 1 >= 0 ? (m - 1) / 12 : -((12 - m) / 12));
    m = ((m - 1) % 12 + 12) % 12 + 1;
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

const long kEpoch1901 = daysFromCivil(1901, 1, 1);

int lunarYearLength(int year) {
    int n = 0;
    const int leap = leapMonthOf(year);
    for (int m = 1; m <= 12; ++m)
        n += lunarMonthDays(year, m, false);
    if (leap)
        n += lunarMonthDays(year, leap, true);
    return n;
}

// Day numbers (since 1901-01-01) of each lunar new year 1900..2101 (the last closes 2100).
struct YearStarts {
    long day[kLastLunarYear - kFirstLunarYear + 2];
    YearStarts() {
        day[0] = kLunarAnchor;
        for (int y = kFirstLunarYear; y <= kLastLunarYear; ++y)
            day[y - kFirstLunarYear + 1] = day[y - kFirstLunarYear] + lunarYearLength(y);
    }
};

const YearStarts &yearStarts() {
    static const YearStarts s;
    return s;
}

bool inLunarRange(int year, int month, int day) {
    if (month < 1 || month > 12 || year > kLastCalendarDate.year)
        return false;
    return daysSince1901(year, month, day) >= kLunarAnchor;
}

const unsigned char *termEntry(int year, int calendarTerm) {
    return kTerms[year - kFirstTermYear][calendarTerm - 1];
}

DateTime sentinel() { return DateTime{100, 1, 1, 0, 0, 0}; }

} // namespace

int gregorianMonthDays(int year, int month) {
    constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leapYear ? 29 : days[month - 1];
}

DateCheck checkCalendarDate(int year, int month, int day) {
    if (day < 1 || day > gregorianMonthDays(year, month))
        return DateCheck::Impossible;
    const long n = daysSince1901(year, month, day);
    const GregorianDate &a = kFirstCalendarDate, &b = kLastCalendarDate;
    if (n < daysSince1901(a.year, a.month, a.day) || n > daysSince1901(b.year, b.month, b.day))
        return DateCheck::OutOfRange;
    return DateCheck::Ok;
}

std::string dateCheckMessage(DateCheck check) {
    switch (check) {
    case DateCheck::Ok:
        return {};
    case DateCheck::Impossible:
        return "没有这一天，请检查年、月、日。";
    case DateCheck::OutOfRange:
        return "日期超出历法范围，只能查1900年1月31日至2100年12月31日。";
    }
    return {};
}

int stemOf(GanzhiIndex n) { return n >= 1 && n <= 60 ? (n - 1) % 10 + 1 : 0; }
int branchOf(GanzhiIndex n) { return n >= 1 && n <= 60 ? (n - 1) % 12 + 1 : 0; }

GanzhiIndex ganzhiIndex(int stem, int branch) {
    if (stem < 1 || stem > 10 || branch < 1 || branch > 12 || (stem - branch) % 2 != 0)
        return 0;
    // n - 1 = stem - 1 (mod 10) and branch - 1 (mod 12): 6(s-1) - 5(b-1) (mod 60) does both.
    return ((6 * (stem - 1) - 5 * (branch - 1)) % 60 + 60) % 60 + 1;
}

std::string stemName(int stem) { return stem >= 1 && stem <= 10 ? kStems[stem - 1] : ""; }
std::string branchName(int branch) { return branch >= 1 && branch <= 12 ? kBranches[branch - 1] : ""; }

std::string ganzhiName(GanzhiIndex n) {
    if (n < 1 || n > 60)
        return {};
    return stemName(stemOf(n)) + branchName(branchOf(n));
}

long daysSince1901(int year, int month, int day) { return daysFromCivil(year, month, day) - kEpoch1901; }

GregorianDate dateFromDays1901(long days) {
    long z = days + kEpoch1901 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    return GregorianDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int leapMonthOf(int lunarYear) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear)
        return 0;
    const int i = lunarYear - kFirstLunarYear;
    const unsigned char b = kLeapNibbles[i / 2];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

int lunarMonthDays(int lunarYear, int month, bool leap) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || month < 1 || month > 12)
        return 0;
    const int leapMonth = leapMonthOf(lunarYear);
    if (leap && leapMonth != month)
        return 0;
    // position of the month among the year's months: the leap month sits right after its regular one
    const int pos = leap ? month : (leapMonth != 0 && month > leapMonth ? month : month - 1);
    return (kMonthBits[lunarYear - kFirstLunarYear] >> (15 - pos)) & 1 ? 30 : 29;
}

bool solarToLunar(int year, int month, int day, LunarDate &out) {
    if (!inLunarRange(year, month, day))
        return false;
    const long n0 = daysSince1901(year, month, day);
    const auto &starts = yearStarts().day;
    const long *it = std::upper_bound(std::begin(starts), std::end(starts), n0);
    const int y = kFirstLunarYear + static_cast<int>(it - std::begin(starts)) - 1;
    long n = n0 - starts[y - kFirstLunarYear];
    const int leap = leapMonthOf(y);
    for (int m = 1; m <= 12; ++m) {
        const int len = lunarMonthDays(y, m, false);
        if (n < len) {
            out = LunarDate{y, m, static_cast<int>(n) + 1, false};
            return true;
        }
        n -= len;
        if (m == leap) {
            const int leapLen = lunarMonthDays(y, m, true);
            if (n < leapLen) {
                out = LunarDate{y, m, static_cast<int>(n) + 1, true};
                return true;
            }
            n -= leapLen;
        }
    }
    return false; // not reached: the year starts bound n
}

bool lunarToSolar(const LunarDate &lunar, GregorianDate &out) {
    const int y = lunar.year;
    if (y < kFirstLunarYear || y > kLastLunarYear || lunar.month < 1 || lunar.month > 12)
        return false;
    const int leapMonth = leapMonthOf(y);
    const bool leap = lunar.leap && leapMonth == lunar.month;
    const int len = lunarMonthDays(y, lunar.month, leap);
    if (lunar.day < 1 || lunar.day > len)
        return false;
    long n = yearStarts().day[y - kFirstLunarYear];
    for (int m = 1; m < lunar.month; ++m) {
        n += lunarMonthDays(y, m, false);
        if (m == leapMonth)
            n += lunarMonthDays(y, m, true);
    }
    if (leap)
        n += lunarMonthDays(y, lunar.month, false);
    out = dateFromDays1901(n + lunar.day - 1);
    return true;
}

int termOnDate(int year, int month, int day) {
    if (year < kFirstTermYear || year > kLastTermYear)
        return 0;
    for (int c = 1; c <= 24; ++c) {
        const unsigned char *e = termEntry(year, c);
        if (e[0] > month)
            return 0;
        if (e[0] == month && e[1] == day)
            return c;
    }
    return 0;
}

DateTime termMomentByCalendarOrder(int year, int calendarTerm) {
    if (year < kFirstTermYear || year > kLastTermYear || calendarTerm < 1 || calendarTerm > 24)
        return sentinel();
    const unsigned char *e = termEntry(year, calendarTerm);
    return DateTime{year, e[0], e[1], e[2], e[3], e[4]};
}

DateTime solarTermMoment(int year, int publicTerm) {
    if (publicTerm < 1 || publicTerm > 24)
        return sentinel();
    return termMomentByCalendarOrder(year, publicTerm <= 22 ? publicTerm + 2 : publicTerm - 22);
}

std::string solarTermName(int publicTerm) {
    return publicTerm >= 1 && publicTerm <= 24 ? kTermNames[publicTerm - 1] : "";
}

GanzhiIndex yearGanzhiOf(int year) {
    if (year < 1 || year > 9999)
        return 0;
    return ((year - 1901) % 60 + 60 + 37) % 60 + 1; // 1901 is xin-chou (38)
}

FourPillars fourPillarsOf(const DateTime &t) {
    FourPillars p;
    if (!inLunarRange(t.year, t.month, t.day))
        return p;
    int year = yearGanzhiOf(t.year);
    // Current term in calendar order: the number of this year's terms whose moment is not later
    // than the moment (a moment equal to a term's moment belongs to the new term).
    int term = 0;
    const unsigned char(*row)[5] = kTerms[t.year - kFirstTermYear];
    const int when[5] = {t.month, t.day, t.hour, t.minute, t.second};
    while (term < 24 && !std::lexicographical_compare(when, when + 5, row[term], row[term] + 5))
        ++term;
    if (term <= 2)
        year = year == 1 ? 60 : year - 1; // before this year's lichun
    // Month branch: xiaohan/dahan chou, lichun/yushui yin, ..., daxue/dongzhi zi.
    const int u = term == 0 ? 24 : term;
    int monthBranch = (u - 1) / 2 + 2;
    if (monthBranch > 12)
        monthBranch -= 12;
    // Month stem: the yin month of a jia/ji year is bing, of a yi/geng year wu, and so on.
    const int yinStem = (stemOf(year) - 1) % 5 * 2 + 3;
    const int monthStem = (yinStem - 1 + (monthBranch - 3 + 12) % 12) % 10 + 1;
    // Day: 1901-01-01 is ji-mao (16); from 23:00 on the moment counts as the next day.
    int day = static_cast<int>((daysSince1901(t.year, t.month, t.day) % 60 + 60) % 60) + 16;
    if (day > 60)
        day -= 60;
    if (t.hour >= 23)
        day = day == 60 ? 1 : day + 1;
    // Hour: 23 and 0 are zi, then two hours a branch; a jia/ji day starts zi with jia.
    const int hourBranch = (t.hour == 23 || t.hour == 0) ? 1 : (t.hour - 1) / 2 + 2;
    const int ziStem = (stemOf(day) - 1) % 5 * 2 + 1;
    const int hourStem = (ziStem - 1 + hourBranch - 1) % 10 + 1;

    p.year = year;
    p.month = ganzhiIndex(monthStem, monthBranch);
    p.day = day;
    p.hour = ganzhiIndex(hourStem, hourBranch);
    p.yearName = ganzhiName(p.year);
    p.monthName = ganzhiName(p.month);
    p.dayName = ganzhiName(p.day);
    p.hourName = ganzhiName(p.hour);
    return p;
}

LunarDateText lunarDateText(int lunarYear, int month, int day) {
    LunarDateText t;
    const std::string digits = std::to_string(lunarYear);
    for (char c : digits)
        if (c >= '0' && c <= '9')
            t.year += kNumerals[c - '0'];
    if (month == 1)
        t.month = "正";
    else if (month >= 2 && month <= 9)
        t.month = kNumerals[month];
    else if (month == 10)
        t.month = "十";
    else if (month == 11)
        t.month = "十一";
    else if (month == 12)
        t.month = "腊";
    if (day >= 1 && day <= 9)
        t.day = std::string("初") + kNumerals[day];
    else if (day == 10)
        t.day = "初十";
    else if (day >= 11 && day <= 19)
        t.day = std::string("十") + kNumerals[day - 10];
    else if (day == 20)
        t.day = "二十";
    else if (day >= 21 && day <= 29)
        t.day = std::string("廿") + kNumerals[day - 20];
    else if (day == 30)
        t.day = "三十";
    return t;
}

} // namespace divuza::calendar
