#include "calendar/almanac.h"
#include "calendar/signs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace divuza::calendar;

// Days around the 节 小寒 (2024-01-06) and 立春 (2024-02-04). Day pillars count on from 2024-01-01,
// a 甲子 day (2000-01-01 戊午 plus 8,766 days). By the published rules: 建 falls on the day whose
// branch is the month's (子 month until 小寒, 丑 until 立春, then 寅), the officers follow the day
// branches and one repeats on a 节 day; 青龙 stands on 申 in a 子 month, on 戌 in a 丑 month, on 子
// in a 寅 month; the clashing pair is six back in the cycle; 申子辰 煞南, 巳酉丑 煞东, 寅午戌 煞北,
// 亥卯未 煞西; 黄道吉日 = 黄道 spirit and officer 除 定 执 危 成 开.
TEST(Almanac, DaysAroundTheJieFollowTheRules) {
    struct Case {
        GregorianDate date;
        const char *day, *officer, *spirit, *path, *clash, *sha;
        bool good;
    };
    const Case cases[] = {
        {{2024, 1, 1}, "甲子", "建", "金匮", "黄道", "马(戊午)", "南", false}, // 黄道 but 建
        {{2024, 1, 5}, "戊辰", "定", "天牢", "黑道", "狗(壬戌)", "南", false},
        {{2024, 1, 6}, "己巳", "定", "玉堂", "黄道", "猪(癸亥)", "东", true}, // 小寒: 定 repeats
        {{2024, 2, 3}, "丁酉", "成", "勾陈", "黑道", "兔(辛卯)", "东", false},
        {{2024, 2, 4}, "戊戌", "成", "司命", "黄道", "龙(壬辰)", "北", true}, // 立春: 成 repeats
        {{2024, 2, 5}, "己亥", "收", "勾陈", "黑道", "蛇(癸巳)", "西", false},
    };
    for (const Case &c : cases) {
        DayAlmanac a;
        ASSERT_TRUE(almanacOf(c.date, a)) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(ganzhiName(a.dayPillar), c.day) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(officerName(a.officer), c.officer) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(spiritName(a.spirit), c.spirit) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(pathName(a.yellowPath), c.path) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(clashText(a), c.clash) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(directionName(a.shaDirection), c.sha) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(a.auspicious, c.good) << c.date.month << "-" << c.date.day;
        EXPECT_EQ(verdictText(a) == "黄道吉日", c.good);
    }
    DayAlmanac a;
    ASSERT_TRUE(almanacOf(2024, 2, 4, a));
    EXPECT_EQ(ganzhiName(a.yearPillar) + ganzhiName(a.monthPillar), "甲辰丙寅"); // the new year from 立春 day
    ASSERT_TRUE(almanacOf(2024, 2, 3, a));
    EXPECT_EQ(ganzhiName(a.yearPillar) + ganzhiName(a.monthPillar), "癸卯乙丑");
    ASSERT_TRUE(almanacOf(2024, 1, 1, a));
    EXPECT_EQ(verdictText(a), "黄道日，但值建，不是黄道吉日");
    ASSERT_TRUE(almanacOf(2024, 2, 3, a));
    EXPECT_EQ(verdictText(a), "黑道日（勾陈），不是黄道吉日");
}

// Over the whole range: day by day the officer moves one on and the spirit one on, except on a 节
// day, where the officer repeats and the spirit steps one back (青龙 moves two branches a month).
TEST(Almanac, EveryDayStepsOnAndTheJieDaysRepeat) {
    DayAlmanac prev;
    ASSERT_TRUE(almanacOf(kFirstCalendarDate, prev));
    const GregorianDate &last = kLastCalendarDate;
    int jieDays = 0;
    for (long n = daysSince1901(1900, 2, 1); n <= daysSince1901(last.year, last.month, last.day); ++n) {
        const GregorianDate d = dateFromDays1901(n);
        DayAlmanac a;
        ASSERT_TRUE(almanacOf(d, a)) << d.year << "-" << d.month << "-" << d.day;
        const int term = termOnDate(d.year, d.month, d.day);
        const bool jie = term % 2 == 1;
        jieDays += jie;
        ASSERT_EQ(a.officer, jie ? prev.officer : (prev.officer + 1) % 12) << d.year << "-" << d.month << "-" << d.day;
        ASSERT_EQ(a.spirit, jie ? (prev.spirit + 11) % 12 : (prev.spirit + 1) % 12) << d.year << "-" << d.month;
        ASSERT_EQ(a.dayPillar, prev.dayPillar % 60 + 1);
        prev = a;
    }
    EXPECT_EQ(jieDays, 201 * 12 - 1); // every 节 of 1900-2100 but 1900's 小寒 (before the range)
}

TEST(Almanac, RangeEndsAndRanges) {
    DayAlmanac a;
    EXPECT_TRUE(almanacOf(kFirstCalendarDate, a));
    EXPECT_TRUE(almanacOf(kLastCalendarDate, a));
    EXPECT_FALSE(almanacOf(1900, 1, 30, a));
    EXPECT_FALSE(almanacOf(2101, 1, 1, a));
    EXPECT_FALSE(almanacOf(2023, 2, 29, a));

    const auto good = almanacRange({2024, 1, 1}, {2024, 2, 29}, true);
    ASSERT_FALSE(good.empty());
    for (const DayAlmanac &d : good)
        EXPECT_TRUE(d.auspicious);
    EXPECT_EQ(good.front().date, (GregorianDate{2024, 1, 2})); // 乙丑: 除, 天德
    EXPECT_EQ(almanacRange({2024, 1, 1}, {2024, 12, 31}, false).size(), 366u);
    EXPECT_EQ(almanacRange({1899, 1, 1}, {1900, 2, 1}, false).size(), 2u); // clipped to the range
    EXPECT_TRUE(almanacRange({2024, 2, 1}, {2024, 1, 1}, false).empty());
}

// The 纳音 element of each two pairs by the 大衍 rule: add the numbers of the two stems (甲己 9, 乙庚 8,
// 丙辛 7, 丁壬 6, 戊癸 5) and two branches (子午 9, 丑未 8, 寅申 7, 卯酉 6, 辰戌 5, 巳亥 4), take 49 minus
// the sum modulo 5 (1 水 2 火 3 木 4 金 0 土); the 纳音 is the element that one generates.
TEST(Almanac, NayinOfTheSixtyPairs) {
    const int stemNumber[10] = {9, 8, 7, 6, 5, 9, 8, 7, 6, 5};
    const int branchNumber[12] = {9, 8, 7, 6, 5, 4, 9, 8, 7, 6, 5, 4};
    const char *generated[5] = {"金", "木", "土", "火", "水"}; // of 土 水 火 木 金
    std::set<std::string> names;
    for (int n = 1; n <= 60; n += 2) {
        const int sum = stemNumber[stemOf(n) - 1] + stemNumber[stemOf(n + 1) - 1] + branchNumber[branchOf(n) - 1] +
                        branchNumber[branchOf(n + 1) - 1];
        const std::string name = nayinName(n);
        ASSERT_EQ(name.size(), 6u) << n;
        EXPECT_EQ(name.substr(4), generated[(49 - sum) % 5]) << ganzhiName(n) << " " << name;
        EXPECT_EQ(nayinName(n + 1), name);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(nayinName(1), "海中金");
    EXPECT_EQ(nayinName(41), "覆灯火"); // 甲辰
    EXPECT_EQ(nayinName(60), "大海水");
    EXPECT_EQ(nayinName(0), "");
    EXPECT_EQ(nayinName(61), "");
}

TEST(Almanac, YearTableRowsAndEnds) {
    struct Case {
        int year;
        const char *ganzhi, *animal, *nayin;
        GregorianDate newYear;
    };
    const Case cases[] = {
        {1900, "庚子", "鼠", "壁上土", {1900, 1, 31}},
        {2024, "甲辰", "龙", "覆灯火", {2024, 2, 10}},
        {2025, "乙巳", "蛇", "覆灯火", {2025, 1, 29}},
        {2100, "庚申", "猴", "石榴木", {2100, 2, 9}},
    };
    for (const Case &c : cases) {
        YearInfo y;
        ASSERT_TRUE(yearInfoOf(c.year, y)) << c.year;
        EXPECT_EQ(ganzhiName(y.ganzhi), c.ganzhi) << c.year;
        EXPECT_EQ(zodiacAnimal(y.branch), c.animal) << c.year;
        EXPECT_EQ(nayinName(y.ganzhi), c.nayin) << c.year;
        EXPECT_EQ(y.newYear, c.newYear) << c.year;
        EXPECT_EQ(y.lichun, solarTermMoment(c.year, 1)) << c.year;
        // the year pillar of the moment of 立春 is the row's pair
        EXPECT_EQ(fourPillarsOf(y.lichun).year, y.ganzhi) << c.year;
    }
    YearInfo y;
    EXPECT_FALSE(yearInfoOf(1899, y));
    EXPECT_FALSE(yearInfoOf(2101, y));
}
