#pragma once
// The almanac of a day (建除十二值星, 黄道黑道十二神, 冲 and 煞, the 黄道吉日 verdict), the 纳音 of
// the sixty pairs and the year table (干支, 生肖, 纳音, 立春 and 正月初一 of a Gregorian year).
// Pure functions over the calendar's tables; texts are GBK bytes.
#include "calendar/chinese_calendar.h"

#include <string>
#include <vector>

namespace divuza::calendar {

/// The almanac entries of one Gregorian day.
struct DayAlmanac {
    GregorianDate date;
    LunarDate lunar;
    GanzhiIndex yearPillar = 0;  ///< the year by the 立春 day (a year begins on its 立春 date)
    GanzhiIndex monthPillar = 0; ///< the month by the 节 day (a month begins on its 节 date)
    GanzhiIndex dayPillar = 0;
    int officer = 0;         ///< 0 建 .. 11 闭
    int spirit = 0;          ///< 0 青龙 .. 11 勾陈
    bool yellowPath = false; ///< the spirit is one of the six 黄道 spirits
    GanzhiIndex clash = 0;   ///< the pair that clashes with the day (冲)
    int shaDirection = 0;    ///< 0 东, 1 南, 2 西, 3 北
    bool auspicious = false; ///< 黄道 and a good officer (除 定 执 危 成 开): 黄道吉日
};

/// The almanac of a day; false outside kFirstCalendarDate .. kLastCalendarDate (and for no such day).
bool almanacOf(int year, int month, int day, DayAlmanac &out);
inline bool almanacOf(const GregorianDate &d, DayAlmanac &out) {
    return almanacOf(d.year, d.month, d.day, out);
}

std::string officerName(int officer);     ///< 建 .. 闭; empty outside 0..11
std::string spiritName(int spirit);       ///< 青龙 .. 勾陈; empty outside 0..11
std::string pathName(bool yellowPath);    ///< 黄道 or 黑道
std::string directionName(int direction); ///< 东 南 西 北; empty outside 0..3
/// The clash as almanacs print it: the animal and the clashing pair, e.g. 狗(戊戌).
std::string clashText(const DayAlmanac &a);
/// The one-line verdict: 黄道吉日, or why the day is not one.
std::string verdictText(const DayAlmanac &a);

/// The 黄道吉日 (or, with goodOnly false, every day) from `from` to `to` inclusive, clipped to the
/// calendar's range; empty when `to` lies before `from`.
std::vector<DayAlmanac> almanacRange(const GregorianDate &from, const GregorianDate &to, bool goodOnly);

/// The 纳音 of a pair (three characters, e.g. 海中金); empty outside 1..60.
std::string nayinName(GanzhiIndex pair);

/// One row of the year table.
struct YearInfo {
    int year = 0;
    GanzhiIndex ganzhi = 0; ///< the year's pair, which begins at its 立春 moment
    int branch = 0;         ///< 1 子 (鼠) .. 12 亥 (猪)
    DateTime lichun;        ///< the 立春 moment, Beijing time
    GregorianDate newYear;  ///< 正月初一
};
/// The row of a Gregorian year; false outside kFirstLunarYear .. kLastLunarYear.
bool yearInfoOf(int year, YearInfo &out);

} // namespace divuza::calendar
