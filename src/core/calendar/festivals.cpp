// The festivals of a year, by their published rules:
// - Public holidays of mainland China: 元旦 1月1日, 春节 正月初一, 劳动节 5月1日, 国庆节 10月1日 (政务院
//   《全国年节及纪念日放假办法》, 1949, in force from 1950); 清明节 (the 清明 term day), 端午节 五月初五 and
//   中秋节 八月十五 (国务院 2007 revision, from 2008). Only the day itself is named: the yearly
//   arrangements of days off and make-up working days are announced each year and are not rules.
//   Before its first year a holiday is not listed (春节, 端午 and 中秋 still appear as traditional).
// - Traditional lunar festivals: 元宵 正月十五, 龙抬头 二月初二, 上巳 三月初三, 寒食 the day before
//   清明, 七夕 七月初七, 中元 七月十五, 重阳 九月初九, 寒衣 十月初一, 下元 十月十五, 腊八 腊月初八,
//   小年 腊月廿三 (北方) and 廿四 (南方), 除夕 the last day of the lunar year (廿九 in a short 腊月).
//   A festival of a lunar month keeps to the regular month, never the leap month of that number.
// - Observances on fixed dates: 妇女节 3月8日, 青年节 5月4日, 儿童节 6月1日, 建党节 7月1日, 建军节
//   8月1日 (all named in the 1949 办法, listed from 1950), 植树节 3月12日 (全国人大常委会 1979),
//   教师节 9月10日 (全国人大常委会 1985); 母亲节 the second Sunday of May (from 1914) and 父亲节 the
//   third Sunday of June (from 1972), the dates of their United States origins.
#include "calendar/festivals.h"

#include "calendar/lunar_clock.h"

#include <algorithm>

namespace divuza::calendar {
namespace {

struct Fixed {
    int month, day;
    const char *name;
    FestivalKind kind;
    int firstYear;
};
const Fixed kFixed[] = {
    {1, 1, "元旦", FestivalKind::PublicHoliday, 1950},    {5, 1, "劳动节", FestivalKind::PublicHoliday, 1950},
    {10, 1, "国庆节", FestivalKind::PublicHoliday, 1950}, {3, 8, "妇女节", FestivalKind::Observance, 1950},
    {3, 12, "植树节", FestivalKind::Observance, 1979},    {5, 4, "青年节", FestivalKind::Observance, 1950},
    {6, 1, "儿童节", FestivalKind::Observance, 1950},     {7, 1, "建党节", FestivalKind::Observance, 1950},
    {8, 1, "建军节", FestivalKind::Observance, 1950},     {9, 10, "教师节", FestivalKind::Observance, 1985},
};

struct Lunar {
    int month, day;
    const char *name;
    int holidayFrom; ///< first year as a public holiday; 0 = never
};
const Lunar kLunar[] = {
    {1, 1, "春节", 1950},        {1, 15, "元宵节", 0},        {2, 2, "龙抬头", 0},   {3, 3, "上巳节", 0},
    {5, 5, "端午节", 2008},      {7, 7, "七夕节", 0},         {7, 15, "中元节", 0},  {8, 15, "中秋节", 2008},
    {9, 9, "重阳节", 0},         {10, 1, "寒衣节", 0},        {10, 15, "下元节", 0}, {12, 8, "腊八节", 0},
    {12, 23, "小年（北方）", 0}, {12, 24, "小年（南方）", 0},
};

constexpr int kQingming = 5; // public term number

GregorianDate dayBefore(const GregorianDate &d) {
    return dateFromDays1901(daysSince1901(d.year, d.month, d.day) - 1);
}

// The n-th (1-based) given weekday (0 = Sunday) of a month.
GregorianDate nthWeekday(int year, int month, int weekday, int n) {
    const int first = weekdayOf(year, month, 1);
    return GregorianDate{year, month, 1 + (weekday - first + 7) % 7 + 7 * (n - 1)};
}

bool inRange(const GregorianDate &d) {
    return checkCalendarDate(d.year, d.month, d.day) == DateCheck::Ok;
}

// The lunar festivals of one lunar year that fall in the Gregorian year.
void addLunarYear(int lunarYear, int year, std::vector<Festival> &out) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear)
        return;
    auto add = [&](const GregorianDate &d, const char *name, FestivalKind kind) {
        if (d.year == year && inRange(d))
            out.push_back(Festival{d, name, kind, {}});
    };
    for (const Lunar &f : kLunar) {
        GregorianDate d;
        if (lunarToSolar(LunarDate{lunarYear, f.month, f.day, false}, d))
            add(d, f.name,
                f.holidayFrom && year >= f.holidayFrom ? FestivalKind::PublicHoliday : FestivalKind::Traditional);
    }
    // 除夕: the last day of the lunar year, in the leap 腊月 when the year has one.
    const bool leap12 = leapMonthOf(lunarYear) == 12;
    GregorianDate eve;
    if (lunarToSolar(LunarDate{lunarYear, 12, lunarMonthDays(lunarYear, 12, leap12), leap12}, eve))
        add(eve, "除夕", FestivalKind::Traditional);
}

} // namespace

std::string festivalKindName(FestivalKind kind) {
    switch (kind) {
    case FestivalKind::PublicHoliday:
        return "公休";
    case FestivalKind::Traditional:
        return "传统";
    case FestivalKind::SolarTerm:
        return "节气";
    case FestivalKind::Observance:
        return "纪念日";
    }
    return {};
}

std::vector<Festival> festivalsOfYear(int year) {
    std::vector<Festival> out;
    if (year < kFirstLunarYear || year > kLastLunarYear)
        return out;
    auto addDated = [&](const GregorianDate &d, const char *name, FestivalKind kind) {
        if (inRange(d))
            out.push_back(Festival{d, name, kind, {}});
    };
    for (const Fixed &f : kFixed)
        if (year >= f.firstYear)
            addDated(GregorianDate{year, f.month, f.day}, f.name, f.kind);
    if (year >= 1914)
        addDated(nthWeekday(year, 5, 0, 2), "母亲节", FestivalKind::Observance);
    if (year >= 1972)
        addDated(nthWeekday(year, 6, 0, 3), "父亲节", FestivalKind::Observance);

    addLunarYear(year - 1, year, out);
    addLunarYear(year, year, out);

    const DateTime q = solarTermMoment(year, kQingming);
    const GregorianDate qingming{q.year, q.month, q.day};
    if (year >= 2008)
        addDated(qingming, "清明节", FestivalKind::PublicHoliday);
    addDated(dayBefore(qingming), "寒食节", FestivalKind::Traditional);
    for (int n = 1; n <= 24; ++n) {
        const DateTime m = solarTermMoment(year, n);
        const GregorianDate d{m.year, m.month, m.day};
        if (inRange(d))
            out.push_back(Festival{d, solarTermName(n), FestivalKind::SolarTerm, m});
    }
    std::stable_sort(out.begin(), out.end(), [](const Festival &a, const Festival &b) {
        const long da = daysSince1901(a.date.year, a.date.month, a.date.day);
        const long db = daysSince1901(b.date.year, b.date.month, b.date.day);
        return da != db ? da < db : static_cast<int>(a.kind) < static_cast<int>(b.kind);
    });
    return out;
}

} // namespace divuza::calendar
