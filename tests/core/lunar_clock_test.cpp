#include "calendar/lunar_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace divuza::calendar;

TEST(LunarClock, CardWordsLunarDaysAndMonths) {
    struct Case {
        DateTime now;
        const char *lunar;
    };
    // 2015-09-02 is lunar 7-20, 2015-09-03 lunar 7-21, 2016-01-30 lunar 12-21 of 2015.
    const Case cases[] = {
        {{2015, 9, 2, 8, 0, 0}, "农历:二零一五年七月二十"},
        {{2015, 9, 3, 8, 0, 0}, "农历:二零一五年七月廿一"},
        {{2016, 1, 30, 8, 0, 0}, "农历:二零一五年腊月廿一"},
        {{1900, 1, 30, 8, 0, 0}, "农历:"}, // before the calendar's range: no date
    };
    for (const Case &c : cases)
        EXPECT_EQ(cardTexts(c.now).lunar, c.lunar) << c.now.year << "-" << c.now.month << "-" << c.now.day;
}

TEST(LunarClock, CardWeekdayPillarsAndTime) {
    const CardTexts sat = cardTexts({2015, 8, 22, 9, 5, 7});
    EXPECT_EQ(sat.yearMonth, "2015年8月");
    EXPECT_EQ(sat.day, "22");
    EXPECT_EQ(sat.weekday, "星期六");
    EXPECT_TRUE(sat.weekend);
    EXPECT_EQ(sat.time, "09:05:07");
    EXPECT_EQ(sat.pillars, "四柱:乙未 甲申 庚午 辛巳");
    EXPECT_EQ(cardTexts({2015, 8, 23, 0, 0, 0}).weekday, "星期日");
    EXPECT_TRUE(cardTexts({2015, 8, 23, 0, 0, 0}).weekend);
    EXPECT_FALSE(cardTexts({2015, 8, 24, 0, 0, 0}).weekend);
}

TEST(LunarClock, TermListInPublicOrderWithShortenedTimes) {
    const std::vector<std::string> lines = termListOfYear(2015);
    ASSERT_EQ(lines.size(), 24u);
    // The seconds are the table's; the order, names and wording are checked here.
    auto startsWith = [](const std::string &s, const std::string &prefix) { return s.rfind(prefix, 0) == 0; };
    EXPECT_PRED2(startsWith, lines.front(), "立春:2015年2月4日11时58分");
    EXPECT_PRED2(startsWith, lines[21], "冬至:2015年12月22日12时47分");
    EXPECT_PRED2(startsWith, lines[22], "小寒:2015年1月6日0时20分");
    EXPECT_PRED2(startsWith, lines.back(), "大寒:2015年1月");
    EXPECT_EQ(lines.front().substr(lines.front().size() - 2), "秒");
    EXPECT_TRUE(termListOfYear(kLastTermYear + 1).empty());

    struct Case {
        DateTime moment;
        const char *text;
    };
    const Case cases[] = {
        {{2015, 2, 4, 11, 58, 0}, "2015年2月4日11时58分"},
        {{2015, 2, 4, 11, 0, 0}, "2015年2月4日11时"},
        {{2015, 2, 4, 0, 0, 0}, "2015年2月4日"},
        {{2015, 2, 4, 0, 0, 5}, "2015年2月4日0时0分5秒"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(termMomentText(c.moment), c.text);
}

TEST(LunarClock, CalendarCellShowsTermMonthOrDay) {
    EXPECT_EQ(calendarCellText(2015, 2, 4), "立春");
    EXPECT_EQ(calendarCellText(2015, 1, 6), "小寒");
    EXPECT_EQ(calendarCellText(2015, 2, 19), "雨水");   // the term wins over the lunar new year
    EXPECT_EQ(calendarCellText(2016, 2, 8), "正月");    // lunar new year
    EXPECT_EQ(calendarCellText(2017, 7, 23), "闰六月"); // first day of the leap month
    EXPECT_EQ(calendarCellText(2015, 9, 2), "二十");
    EXPECT_EQ(calendarCellText(1900, 1, 30), "");
}

TEST(LunarClock, ConvertibleRangeMatchesTheConversion) {
    const GregorianDate first = firstLunarConvertibleDate();
    const GregorianDate last = lastLunarConvertibleDate();
    LunarDate l;
    EXPECT_TRUE(solarToLunar(first, l));
    EXPECT_EQ(l, (LunarDate{kFirstLunarYear, 1, 1, false}));
    EXPECT_FALSE(solarToLunar(dateFromDays1901(daysSince1901(first.year, first.month, first.day) - 1), l));
    EXPECT_TRUE(solarToLunar(last, l));
    EXPECT_FALSE(solarToLunar(dateFromDays1901(daysSince1901(last.year, last.month, last.day) + 1), l));
}

TEST(LunarClock, HandAngles) {
    struct Case {
        int h, m, s;
        double hour, minute, second;
    };
    const Case cases[] = {
        {0, 30, 0, -75, 90, -90},  // hour hand just past 12, minute hand at 6
        {12, 30, 0, -75, 90, -90}, // 12 o'clock reads as 0
        {15, 0, 15, 0, -90, 0},    // 3 o'clock
        {9, 59, 59, 180 + 27, 264, 264},
    };
    for (const Case &c : cases) {
        const HandAngles a = handAngles(c.h, c.m, c.s);
        EXPECT_DOUBLE_EQ(a.hour, c.hour) << c.h << ":" << c.m;
        EXPECT_DOUBLE_EQ(a.minute, c.minute);
        EXPECT_DOUBLE_EQ(a.second, c.second);
    }
}

TEST(LunarClock, SecondsRoundTrip) {
    const DateTime t{2016, 2, 29, 23, 59, 58};
    EXPECT_EQ(momentOfSeconds(secondsOf(t)), t);
    EXPECT_EQ(momentOfSeconds(secondsOf(t) + 2), (DateTime{2016, 3, 1, 0, 0, 0}));
    EXPECT_EQ(momentOfSeconds(-1), (DateTime{1900, 12, 31, 23, 59, 59}));
}

// Ticks every second from `from` to `to`, returning the moments at which the rest message shows.
std::vector<DateTime> restFirings(const DateTime &start, const DateTime &from, const DateTime &to, int minutes,
                                  int step = 1) {
    std::vector<DateTime> out;
    int count = 0;
    for (long long now = secondsOf(from); now <= secondsOf(to); now += step) {
        const RestTick t = restTick(now - secondsOf(start), count, minutes);
        EXPECT_GE(t.bar, 0);
        EXPECT_LT(t.bar, minutes * 60LL);
        if (t.fire)
            out.push_back(momentOfSeconds(now));
        count = t.restCount;
    }
    return out;
}

TEST(LunarClock, RestReminderFiresEveryPeriodFromItsStart) {
    const DateTime nine{2015, 8, 22, 9, 0, 0};
    const std::vector<DateTime> every50 = restFirings(nine, nine, {2015, 8, 22, 11, 31, 0}, 50);
    EXPECT_EQ(every50,
              (std::vector<DateTime>{{2015, 8, 22, 9, 50, 0}, {2015, 8, 22, 10, 40, 0}, {2015, 8, 22, 11, 30, 0}}));
    // Ticks that skip seconds still fire once per period (on the first tick past its end).
    const std::vector<DateTime> skipping = restFirings(nine, {2015, 8, 22, 9, 0, 1}, {2015, 8, 22, 10, 41, 0}, 50, 3);
    EXPECT_EQ(skipping, (std::vector<DateTime>{{2015, 8, 22, 9, 50, 1}, {2015, 8, 22, 10, 40, 1}}));
    // A start in the future shows nothing until it comes.
    EXPECT_TRUE(restFirings({2015, 8, 22, 12, 0, 0}, nine, {2015, 8, 22, 11, 0, 0}, 50).empty());
    // Periods missed while no tick came are not caught up: one message, the count moves on.
    const RestTick late = restTick(3 * 3000 + 10, 0, 50);
    EXPECT_TRUE(late.fire);
    EXPECT_EQ(late.restCount, 3);
    EXPECT_EQ(late.bar, 10);
    EXPECT_FALSE(restTick(100, 0, 0).fire);
}

TEST(LunarClock, OneTimeMomentFiresOnceAndNeverInThePast) {
    const long long at = secondsOf({2015, 8, 22, 10, 0, 0});
    EXPECT_TRUE(momentReached(at - 1, at, at));
    EXPECT_TRUE(momentReached(at - 2, at + 1, at));  // a skipped second
    EXPECT_FALSE(momentReached(at, at + 1, at));     // already fired
    EXPECT_FALSE(momentReached(at + 5, at + 6, at)); // in the past when the reminders started
    EXPECT_FALSE(momentReached(at - 3, at - 2, at));
}
