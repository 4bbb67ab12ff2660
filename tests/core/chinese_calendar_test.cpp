#include "calendar/chinese_calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace divuza::calendar;

namespace {

std::string text(const DateTime &t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

DateTime addSeconds(DateTime t, int s) {
    long days = daysSince1901(t.year, t.month, t.day);
    long secs = t.hour * 3600L + t.minute * 60L + t.second + s;
    while (secs < 0) {
        secs += 86400;
        --days;
    }
    days += secs / 86400;
    secs %= 86400;
    const GregorianDate d = dateFromDays1901(days);
    return DateTime{d.year, d.month, d.day, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                    static_cast<int>(secs % 60)};
}

} // namespace

TEST(ChineseCalendar, GanzhiNamesAndIndexes) {
    EXPECT_EQ(ganzhiName(1), "甲子");
    EXPECT_EQ(ganzhiName(38), "辛丑");
    EXPECT_EQ(ganzhiName(60), "癸亥");
    EXPECT_EQ(ganzhiName(0), "");
    EXPECT_EQ(ganzhiName(61), "");
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(ganzhiIndex(stemOf(n), branchOf(n)), n) << n;
    EXPECT_EQ(ganzhiIndex(1, 2), 0); // stem and branch of different parity
}

TEST(ChineseCalendar, DayCounting) {
    EXPECT_EQ(daysSince1901(1901, 1, 1), 0);
    EXPECT_EQ(daysSince1901(1901, 2, 19), 49);
    EXPECT_EQ(daysSince1901(1900, 12, 31), -1);
    EXPECT_EQ(daysSince1901(2000, 3, 1) - daysSince1901(2000, 2, 28), 2); // 2000 is a leap year
    EXPECT_EQ(daysSince1901(2100, 3, 1) - daysSince1901(2100, 2, 28), 1); // 2100 is not
    for (long n : {-50000L, -1L, 0L, 49L, 36524L, 54000L, 80000L}) {
        const GregorianDate d = dateFromDays1901(n);
        EXPECT_EQ(daysSince1901(d.year, d.month, d.day), n);
    }
}

TEST(ChineseCalendar, SolarToLunarCases) {
    struct Case {
        int y, m, d;
        bool ok;
        LunarDate lunar;
    };
    const Case cases[] = {
        {1901, 2, 19, true, {1901, 1, 1, false}},
        {1900, 1, 31, true, {1900, 1, 1, false}}, // the first day of the tables
        {1900, 1, 30, false, {}},
        {2101, 1, 1, false, {}},
        {2048, 12, 31, true, {2048, 11, 27, false}},
        {2049, 2, 2, true, {2049, 1, 1, false}}, // published new years beyond 2049
        {2057, 2, 4, true, {2057, 1, 1, false}},
        {2100, 2, 9, true, {2100, 1, 1, false}},
        {2015, 2, 19, true, {2015, 1, 1, false}},
        {2015, 8, 22, true, {2015, 7, 9, false}},
        {2017, 7, 23, true, {2017, 6, 1, true}},   // leap sixth month
        {2017, 6, 24, true, {2017, 6, 1, false}},  // the regular sixth month
        {2017, 8, 22, true, {2017, 7, 1, false}},
        {2014, 10, 24, true, {2014, 9, 1, true}},  // leap ninth month
        {2014, 11, 22, true, {2014, 10, 1, false}},
        {2020, 5, 23, true, {2020, 4, 1, true}},
        {2023, 3, 22, true, {2023, 2, 1, true}},
        {2033, 12, 22, true, {2033, 11, 1, true}}, // leap eleventh month
        {2015, 13, 1, false, {}},
        {2015, 0, 1, false, {}},
    };
    for (const Case &c : cases) {
        LunarDate out{-1, -1, -1, false};
        EXPECT_EQ(solarToLunar(c.y, c.m, c.d, out), c.ok) << c.y << "-" << c.m << "-" << c.d;
        if (c.ok) {
            EXPECT_EQ(out, c.lunar) << c.y << "-" << c.m << "-" << c.d;
        } else {
            EXPECT_EQ(out, (LunarDate{-1, -1, -1, false})) << "left untouched";
        }
    }
}

TEST(ChineseCalendar, LunarToSolarRoundTripsEveryDay) {
    // every Gregorian day of the range maps to a lunar date that maps back, and the lunar
    // day advances by one each day (or starts a new month at 1)
    LunarDate prev{};
    const long first = daysSince1901(1900, 1, 31);
    for (long n = first; n <= daysSince1901(2100, 12, 31); ++n) {
        const GregorianDate g = dateFromDays1901(n);
        LunarDate l;
        ASSERT_TRUE(solarToLunar(g, l)) << n;
        GregorianDate back;
        ASSERT_TRUE(lunarToSolar(l, back));
        ASSERT_EQ(back, g) << g.year << "-" << g.month << "-" << g.day;
        if (n > first) {
            ASSERT_TRUE(l.day == prev.day + 1 || (l.day == 1 && (prev.day == 29 || prev.day == 30)));
        }
        prev = l;
    }
}

TEST(ChineseCalendar, LunarToSolarRules) {
    GregorianDate g;
    ASSERT_TRUE(lunarToSolar({2015, 6, 1, true}, g)); // 2015 has no leap month: the flag is ignored
    GregorianDate regular;
    ASSERT_TRUE(lunarToSolar({2015, 6, 1, false}, regular));
    EXPECT_EQ(g, regular);
    EXPECT_FALSE(lunarToSolar({2015, 1, 31, false}, g));
    EXPECT_FALSE(lunarToSolar({2015, 1, 0, false}, g));
    EXPECT_FALSE(lunarToSolar({1899, 1, 1, false}, g));
    EXPECT_FALSE(lunarToSolar({2101, 1, 1, false}, g));
    const struct {
        int lunarYear;
        GregorianDate newYear;
    } newYears[] = {{1900, {1900, 1, 31}}, {2049, {2049, 2, 2}}, {2057, {2057, 2, 4}}, {2100, {2100, 2, 9}}};
    for (const auto &c : newYears) {
        ASSERT_TRUE(lunarToSolar({c.lunarYear, 1, 1, false}, g)) << c.lunarYear;
        EXPECT_EQ(g, c.newYear) << c.lunarYear;
    }
    EXPECT_EQ(leapMonthOf(2014), 9);
    EXPECT_EQ(leapMonthOf(2017), 6);
    EXPECT_EQ(leapMonthOf(2020), 4);
    EXPECT_EQ(leapMonthOf(2023), 2);
    EXPECT_EQ(leapMonthOf(2033), 11);
    EXPECT_EQ(leapMonthOf(2015), 0);
}

TEST(ChineseCalendar, FourPillarsCases) {
    const DateTime lichun2015 = solarTermMoment(2015, 1);
    struct Case {
        DateTime t;
        const char *pillars; // year month day hour
    };
    const Case cases[] = {
        {{2015, 2, 4, 11, 0, 0}, "甲午 丁丑 辛亥 甲午"},
        {{2015, 2, 4, 12, 0, 0}, "乙未 戊寅 辛亥 甲午"},
        {addSeconds(lichun2015, -1), "甲午 丁丑 辛亥 甲午"},
        {lichun2015, "乙未 戊寅 辛亥 甲午"},
        {{2015, 1, 3, 12, 0, 0}, "甲午 丙子 己卯 庚午"},           // before xiaohan: zi month
        {{2015, 8, 22, 23, 30, 0}, "乙未 甲申 辛未 戊子"},         // 23:00 counts as the next day
        {{2015, 8, 22, 0, 30, 0}, "乙未 甲申 庚午 丙子"},
        {{2015, 8, 22, 12, 0, 0}, "乙未 甲申 庚午 壬午"},
        {{2014, 3, 15, 8, 0, 0}, "甲午 丁卯 乙酉 庚辰"},
        {{2000, 7, 7, 14, 0, 0}, "庚辰 癸未 丙寅 乙未"},
        {{2000, 1, 1, 12, 0, 0}, "己卯 丙子 戊午 戊午"},
        {{1949, 10, 1, 15, 0, 0}, "己丑 癸酉 甲子 壬申"},
        {{1901, 2, 19, 0, 0, 0}, "辛丑 庚寅 戊辰 壬子"},
        {{1900, 1, 31, 12, 0, 0}, "己亥 丁丑 甲辰 庚午"},  // before 1901: day count below zero
        {{2015, 12, 31, 23, 0, 0}, "乙未 戊子 壬午 庚子"}, // next day's zi, after dongzhi
    };
    for (const Case &c : cases) {
        const FourPillars p = fourPillarsOf(c.t);
        EXPECT_EQ(p.yearName + " " + p.monthName + " " + p.dayName + " " + p.hourName, c.pillars) << text(c.t);
        EXPECT_EQ(ganzhiName(p.year), p.yearName);
    }
    for (const DateTime &t : {DateTime{1900, 1, 30, 12, 0, 0}, DateTime{2101, 1, 1, 12, 0, 0}}) {
        const FourPillars p = fourPillarsOf(t);
        EXPECT_EQ(p.year + p.month + p.day + p.hour, 0);
        EXPECT_EQ(p.yearName + p.monthName + p.dayName + p.hourName, "");
    }
}

TEST(ChineseCalendar, SolarTerms) {
    // moments computed from the Sun's apparent longitude (about 7 s after the often-quoted
    // 00:20:25 / 11:58:20 / 12:47:48 for 2015)
    EXPECT_EQ(text(solarTermMoment(2015, 1)), "2015-02-04 11:58:28");
    EXPECT_EQ(text(solarTermMoment(2015, 23)), "2015-01-06 00:20:34");
    EXPECT_EQ(text(solarTermMoment(2015, 22)), "2015-12-22 12:47:57");
    EXPECT_EQ(text(solarTermMoment(2034, 1)), "2034-02-04 02:41:10"); // before 2035: as it always was
    EXPECT_EQ(text(solarTermMoment(2101, 1)), "0100-01-01 00:00:00");
    EXPECT_EQ(text(solarTermMoment(1879, 1)), "0100-01-01 00:00:00");
    EXPECT_EQ(text(solarTermMoment(2015, 25)), "0100-01-01 00:00:00");
    EXPECT_EQ(text(solarTermMoment(1880, 23)).substr(0, 10), "1880-01-06");
    EXPECT_EQ(solarTermName(1), "立春");
    EXPECT_EQ(solarTermName(24), "大寒");
    EXPECT_EQ(solarTermName(0), "");
    EXPECT_EQ(termOnDate(2015, 2, 4), 3);
    EXPECT_EQ(termOnDate(2015, 2, 5), 0);
    EXPECT_EQ(termOnDate(2015, 12, 22), 24);
    EXPECT_EQ(termOnDate(2101, 2, 4), 0);
    // every year: 24 terms in order, 14 to 17 days apart, the equinoxes and solstices near their dates
    for (int y = kFirstTermYear; y <= kLastTermYear; ++y) {
        long prev = 0;
        for (int c = 1; c <= 24; ++c) {
            const DateTime t = termMomentByCalendarOrder(y, c);
            ASSERT_EQ(termOnDate(y, t.month, t.day), c) << y << " " << c;
            const long n = daysSince1901(t.year, t.month, t.day);
            if (c > 1) {
                ASSERT_TRUE(n - prev >= 13 && n - prev <= 17) << y << " " << c;
            }
            prev = n;
        }
        const DateTime equinox = termMomentByCalendarOrder(y, 6);
        ASSERT_EQ(equinox.month, 3);
        ASSERT_TRUE(equinox.day >= 19 && equinox.day <= 22) << y;
    }
}

TEST(ChineseCalendar, LunarDateWording) {
    struct Case {
        int y, m, d;
        const char *year, *month, *day;
    };
    const Case cases[] = {
        {2015, 1, 1, "二零一五", "正", "初一"},  {2015, 10, 10, "二零一五", "十", "初十"},
        {2000, 11, 11, "二零零零", "十一", "十一"}, {1999, 12, 20, "一九九九", "腊", "二十"},
        {2015, 9, 21, "二零一五", "九", "廿一"},  {2015, 2, 29, "二零一五", "二", "廿九"},
        {2015, 3, 30, "二零一五", "三", "三十"},
    };
    for (const Case &c : cases) {
        const LunarDateText t = lunarDateText(c.y, c.m, c.d);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
    }
}

TEST(ChineseCalendar, DateChecks) {
    const struct {
        int y, m, d;
        DateCheck check;
    } cases[] = {
        {2014, 2, 30, DateCheck::Impossible}, {2014, 2, 29, DateCheck::Impossible}, {2016, 2, 29, DateCheck::Ok},
        {2100, 2, 29, DateCheck::Impossible}, {2014, 13, 1, DateCheck::Impossible}, {2014, 4, 0, DateCheck::Impossible},
        {1900, 1, 31, DateCheck::Ok},         {1900, 1, 30, DateCheck::OutOfRange}, {2100, 12, 31, DateCheck::Ok},
        {2101, 1, 1, DateCheck::OutOfRange},  {1850, 2, 30, DateCheck::Impossible},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkCalendarDate(c.y, c.m, c.d), c.check) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(dateCheckMessage(DateCheck::Ok), "");
    EXPECT_NE(dateCheckMessage(DateCheck::Impossible), dateCheckMessage(DateCheck::OutOfRange));
}
