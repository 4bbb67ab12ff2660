#pragma once
// The Chinese calendar: Gregorian <-> lunar dates, the four pillars of a moment, the 24 solar
// terms and the Chinese wording of lunar dates. Pure functions over two constant tables
// (lunar years 1900-2100, solar terms 1880-2100). Every moment is Beijing civil time (UTC+8).
// Texts are GBK bytes.
#include <array>
#include <string>

namespace divuza::calendar {

/// Position 1..60 in the sixty stem-branch cycle (1 = jiazi); 0 means none.
using GanzhiIndex = int;

struct GregorianDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const GregorianDate &, const GregorianDate &) = default;
};

/// A Gregorian date with a time of day, to the second.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const DateTime &, const DateTime &) = default;
};

struct LunarDate {
    int year = 0;   ///< Gregorian number of the lunar year (the year that starts in Gregorian 2015 is 2015)
    int month = 0;  ///< 1..12
    int day = 0;    ///< 1..30
    bool leap = false; ///< true inside the repeated (leap) month
    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};

struct FourPillars {
    GanzhiIndex year = 0;
    GanzhiIndex month = 0;
    GanzhiIndex day = 0;
    GanzhiIndex hour = 0;
    std::string yearName;  ///< GBK, two characters; empty when out of range
    std::string monthName;
    std::string dayName;
    std::string hourName;
};

/// Stem 1..10 (from jia) and branch 1..12 (from zi) of a cycle index 1..60.
int stemOf(GanzhiIndex n);
int branchOf(GanzhiIndex n);
/// The index with this stem and branch; 0 when they differ in parity or are out of range.
GanzhiIndex ganzhiIndex(int stem, int branch);
/// The two-character name of an index (GBK); empty outside 1..60.
std::string ganzhiName(GanzhiIndex n);
std::string stemName(int stem);     ///< GBK, empty outside 1..10
std::string branchName(int branch); ///< GBK, empty outside 1..12

/// Days from 1901-01-01 (proleptic Gregorian; negative before it).
long daysSince1901(int year, int month, int day);
/// The Gregorian date of a day number counted from 1901-01-01.
GregorianDate dateFromDays1901(long days);

/// Lunar date of a Gregorian date; false (and `out` untouched) outside 1900-01-31 .. 2100-12-31.
bool solarToLunar(int year, int month, int day, LunarDate &out);
inline bool solarToLunar(const GregorianDate &d, LunarDate &out) { return solarToLunar(d.year, d.month, d.day, out); }
inline bool solarToLunar(const DateTime &t, LunarDate &out) { return solarToLunar(t.year, t.month, t.day, out); }

/// Gregorian date of a lunar date, lunar years 1900..2100. A leap flag on a month that is not
/// the year's leap month is ignored. False when the year is out of range, the month is not
/// 1..12 or the day lies beyond the month's length.
bool lunarToSolar(const LunarDate &lunar, GregorianDate &out);

/// Number of days (29 or 30) of a lunar month, 0 when out of range; leap = the leap month.
int lunarMonthDays(int lunarYear, int month, bool leap);
/// The year's leap month (the regular month it follows), 0 when none or out of range.
int leapMonthOf(int lunarYear);

/// The pair of a Gregorian year as it stands from that year's lichun on (1901 is xin-chou, 38);
/// 0 outside 1..9999.
GanzhiIndex yearGanzhiOf(int year);

/// The four pillars of a moment; all zero and empty names outside the solarToLunar range.
FourPillars fourPillarsOf(const DateTime &moment);

/// Calendar-order term number (1 = xiaohan .. 24 = dongzhi) whose moment falls on that day, or 0.
int termOnDate(int year, int month, int day);
/// Moment of a term by public number (1 = lichun .. 22 = dongzhi, 23 xiaohan, 24 dahan of the
/// same Gregorian year). Outside 1880..2100 or 1..24: the sentinel 0100-01-01 00:00:00.
DateTime solarTermMoment(int year, int publicTerm);
/// Display name of a public term number (GBK); empty for any other number.
std::string solarTermName(int publicTerm);
/// Calendar-order moment (1 = xiaohan); sentinel when out of range.
DateTime termMomentByCalendarOrder(int year, int calendarTerm);

struct LunarDateText {
    std::string year;  ///< each digit as a numeral: 2015 -> er ling yi wu
    std::string month; ///< zheng, er .. shi, shiyi, la
    std::string day;   ///< chuyi .. chushi, shiyi .. ershi, nianyi .. nianjiu, sanshi
};
/// Chinese wording of a lunar date (GBK). Months outside 1..12 and days outside 1..30 give empty texts.
LunarDateText lunarDateText(int lunarYear, int month, int day);

/// Limits of the two tables.
inline constexpr int kFirstLunarYear = 1900;
inline constexpr int kLastLunarYear = 2100;
inline constexpr int kFirstTermYear = 1880;
inline constexpr int kLastTermYear = 2100;
/// The span of Gregorian dates that have a lunar date and pillars.
inline constexpr GregorianDate kFirstCalendarDate{1900, 1, 31};
inline constexpr GregorianDate kLastCalendarDate{2100, 12, 31};

/// The verdict on a Gregorian date typed by a user.
enum class DateCheck {
    Ok,
    Impossible, ///< no such day (month outside 1..12, 2月30日 ...)
    OutOfRange  ///< a real day outside kFirstCalendarDate .. kLastCalendarDate
};
DateCheck checkCalendarDate(int year, int month, int day);
/// Days of a Gregorian month (0 for a month outside 1..12).
int gregorianMonthDays(int year, int month);
/// The message shown for a refused date (GBK); empty for DateCheck::Ok.
std::string dateCheckMessage(DateCheck check);

} // namespace divuza::calendar
