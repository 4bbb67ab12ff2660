// Ziwei chart: computation and the text chart.
#include "ziwei/ziwei.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace divuza::ziwei;

namespace {

// The sixty-cycle index of a stem 1..10 and a branch 1..12 of the same parity.
int ganzhi(int stem, int branch) {
    // Tries each cycle index n from 1 to 60 and keeps the first whose stem count (n-1)%10+1 and
    // branch count (n-1)%12+1 both match. For example, stem 2 and branch 8 give n = 32, because
    // 31%10+1 = 2 and 31%12+1 = 8.
    for (int n = 1; n <= 60; ++n)
        if ((n - 1) % 10 + 1 == stem && (n - 1) % 12 + 1 == branch)
            return n;
    // No n fits a stem and branch of different parity, such as 1 and 2. Since 10 and 12 are both
    // even, n-1 has the same parity in both counts.
    return 0;
}

// 2015-08-22 10:05: lunar 2015 七月初九, pillars 乙未 甲申 庚午 辛巳.
const ZiweiCalendarFacts kExampleFacts{2015, 7, 9, false, {ganzhi(2, 8), ganzhi(1, 9), ganzhi(7, 7), ganzhi(8, 6)}};

// Builds the civil moment 2015-08-22 10:05, the same moment kExampleFacts describes. The defaults
// (level 3, detail 3, male) are the settings kExampleChart was drawn with.
ZiweiRequest request(int level = 3, int detail = 3, bool female = false) {
    ZiweiRequest r;
    r.year = 2015;
    r.month = 8;
    r.day = 22;
    r.hour = 10;
    r.minute = 5;
    r.female = female;
    r.chartLevel = level;
    r.starDetail = detail;
    return r;
}

// Puts a '\r' before every '\n', so each line of the expected chart ends in "\r\n" as the
// renderer's lines do. The render tests look for that pair at bytes 90 and 91 of every line.
std::string withCrLf(const std::string &lf) {
    std::string s;
    for (char ch : lf) {
        if (ch == '\n')
            s += '\r';
        s += ch;
    }
    return s;
}

// Has 33 lines of 90 bytes plus CRLF, which gives the 92-byte line stride that every substr offset
// in this file relies on. The offsets count each wide character as two bytes. For example,
// box(text, 24, 3) expects "紫天火天陀" plus ten spaces to fill 20 bytes.
const std::string kExampleChart = withCrLf(R"(┌──────────┬──────────┬──────────┬──────────┐
│巨文                │廉天地三            │天天华封            │七天红天孤劫八天天  │
│门昌                │贞相空台            │梁姚盖诰            │杀钺鸾福辰杀座使寿  │
│平庙                │平旺                │权                  │庙庙                │
│                    │                    │旺                  │                    │
│　　　　　　　　　　│　　　　　　　　　　│　　　　　　　　　　│　　　　　　　　　　│
│伏吊   福德宫     辛│大病   田宅宫     壬│病太   事业宫     癸│喜晦   奴仆宫   长甲│
│兵客 　105-114　绝巳│耗符 　95-104 　胎午│符岁 　85-94  　养未│神气 　75-84  　生申│
├──────────┼──────────┴──────────┼──────────┤
│贪右擎天天寡地天    │　　　　　　　　　　　　　　　　　　　　　│天文                │
│狼弼羊官德宿劫贵    │      四柱  乙未 甲申 庚午 辛巳           │同曲                │
│庙庙庙              │　　　　　　　　　　   　　 　　　　　　　│平庙                │
│                    │　　　阳历　2015-08-22 10:05              │                    │
│官天   父母宫     庚│                                          │飞丧   迁移宫   沐乙│
│符德 　115-124　墓辰│　　　阴历　乙未年七月初九日  　　　　　　│廉门 　65-74  　浴酉│
├──────────┤　　　　　　　　　　　　　　　　　　　　　├──────────┤
│太铃禄天凤解蜚      │　　　阴男　土五局(城头土)　　　　　　　　│武左天天            │
│阴星存刑阁神廉      │                                          │曲辅伤才            │
│忌庙旺              │      命主  文曲星  身主  天相星          │庙庙                │
│陷                  │                                          │                    │
│　　　　　　　　　　│　　　正空在未　傍空在午　　　　　　　　　│　　　　　　　　　　│
│博白　 命  宫 　  己│　　　　　　　　　　　　　　　　　　　　　│奏贯 　疾厄宫 　冠丙│
│士虎　 5-14   　死卯│             紫微斗数排盘参考             │书索 　55-64    带戌│
├──────────┼──────────┬──────────┼──────────┤
│紫天火天陀天天阴    │天天破              │破天咸月大恩        │太龙天天台          │
│微府星马罗喜巫杀    │机虚碎              │军魁池德耗光        │阳池哭月辅          │
│科庙庙旺陷          │禄                  │庙旺                │陷                  │
│庙                  │陷                  │                    │                    │
│                    │                    │                    │                    │
│　　　　　　　　　　│　　　　　　　　　　│　　　　　　　　　　│　　　　　　　　　　│
│力龙 　兄弟宫 　  戊│青岁 　夫◆身 　  己│小小 　子女宫 　帝戊│将官 　财帛宫 　临丁│
│士德 　15-24  　病寅│龙破 　25-34  　衰丑│耗耗 　35-44  　旺子│军符 　45-54  　官亥│
└──────────┴──────────┴──────────┴──────────┘
)");

} // namespace

// Compares the computed chart with the hand-drawn example byte for byte, so any change to spacing,
// padding or line endings fails here first.
TEST(ZiweiRender, WorkedExampleByteForByte) {
    EXPECT_EQ(renderZiweiChart(computeZiweiChart(request(), kExampleFacts)), kExampleChart);
}

namespace {

// The bytes of a palace's box on line `line` (0-based) of a rendered chart.
std::string box(const std::string &text, int line, int branch) {
    // column of each branch's box: 巳午未申 on top, 辰酉 and 卯戌 at the sides, 寅丑子亥 at the bottom
    constexpr int column[13] = {0, 2, 1, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const size_t start = static_cast<size_t>(line) * 92 + 2 + 22 * column[branch];
    return text.substr(start, 20);
}

// A chart at the example's moment but with other facts for the lunar date and hour.
ZiweiChart chartOf(int lunarYear, int month, int day, int hourBranch, int level = 3, int detail = 3,
                   bool female = false, bool leap = false) {
    // Starts from the example facts, so the year, month and day pillars stay those of 乙未 甲申 庚午.
    // Only the lunar date, the leap flag and the hour pillar change.
    ZiweiCalendarFacts f = kExampleFacts;
    f.lunarYear = lunarYear;
    f.lunarMonth = month;
    f.lunarDay = day;
    f.leap = leap;
    // 1+(hourBranch-1)%10 has the same parity as the branch, so ganzhi always finds a pair. For
    // example, hourBranch 12 gives stem 2 and cycle index 12.
    f.pillars[3] = ganzhi(1 + (hourBranch - 1) % 10, hourBranch); // only its branch matters
    return computeZiweiChart(request(level, detail, female), f);
}

// Compares only the twelve palaces (index 1..12) field by field, with SCOPED_TRACE naming the
// failing palace. Chart-wide fields such as pillars and the leap flag are not compared, so charts
// with different pillars can still match here.
void expectSamePalaces(const ZiweiChart &a, const ZiweiChart &b) {
    for (int p = 1; p <= 12; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(a.palaces[p].stem, b.palaces[p].stem);
        EXPECT_EQ(a.palaces[p].name, b.palaces[p].name);
        EXPECT_EQ(a.palaces[p].decade, b.palaces[p].decade);
        EXPECT_EQ(a.palaces[p].stars, b.palaces[p].stars);
        EXPECT_EQ(a.palaces[p].changsheng, b.palaces[p].changsheng);
        EXPECT_EQ(a.palaces[p].boshi, b.palaces[p].boshi);
        EXPECT_EQ(a.palaces[p].suiqian, b.palaces[p].suiqian);
    }
}

} // namespace

// Checks the values behind kExampleChart. Life palace 4 and body palace 2 are the 卯 and 丑 boxes of
// the drawing, and palace 5 (辰) carries the decade 115-124 shown there.
TEST(ZiweiChart, WorkedExampleFacts) {
    const ZiweiChart c = computeZiweiChart(request(), kExampleFacts);
    EXPECT_EQ(c.yearStem, 2);
    EXPECT_EQ(c.yearBranch, 8);
    EXPECT_EQ(c.hourBranch, 6);
    EXPECT_EQ(c.mingPalace, 4);
    EXPECT_EQ(c.shenPalace, 2);
    EXPECT_EQ(c.palaces[2].name, "夫◆身");
    EXPECT_EQ(c.bureauText, "土五局(城头土)");
    EXPECT_EQ(c.bureauNumber, 5);
    EXPECT_EQ(c.palaces[5].decade, "115-124");
    EXPECT_EQ(c.mingZhu, "文曲星");
    EXPECT_EQ(c.shenZhu, "天相星");
    EXPECT_EQ(c.zhengKong, 8);
    EXPECT_EQ(c.pangKong, 7);
    // These are the 寅 box's labels in star order, with each transformation and brightness appended
    // to the star name. The first one is star 1, whose position 3 is checked next.
    const std::vector<std::string> yin = {"紫微科庙", "天府庙", "火星庙", "天马旺", "陀罗陷", "天喜", "天巫", "阴杀"};
    EXPECT_EQ(c.palaces[3].stars, yin);
    EXPECT_EQ(c.stars[1].position, 3);
    EXPECT_EQ(c.stars[63].position, 0); // 天空 is never placed
}

// At level 0 and detail 0, only stars 1..26 are placed. Transformations stay in the labels but
// brightness does not. The 长生, 博士 and 岁前 texts are two spaces, and both voids fall on palace 1.
TEST(ZiweiChart, LevelZeroDetailZero) {
    const ZiweiChart c = computeZiweiChart(request(0, 0), kExampleFacts);
    EXPECT_EQ(c.stars[1].label, "紫微科");
    EXPECT_EQ(c.stars[7].label, "天府");
    EXPECT_EQ(c.stars[2].label, "天机禄");
    for (int s = 1; s <= kStarCount; ++s)
        EXPECT_EQ(c.stars[s].position != 0, s <= 26) << s;
    for (int p = 1; p <= 12; ++p) {
        EXPECT_EQ(c.palaces[p].changsheng, "  ");
        EXPECT_EQ(c.palaces[p].boshi, "  ");
        EXPECT_EQ(c.palaces[p].suiqian, "  ");
    }
    EXPECT_EQ(c.zhengKong, 1);
    EXPECT_EQ(c.pangKong, 1);
    const std::string text = renderZiweiChart(c);
    EXPECT_EQ(text.substr(20 * 92 + 24, 42), "　　　正空在子　傍空在子　　　　　　　　　");
    EXPECT_EQ(box(text, 21, 4), "    　 命  宫 　  己"); // 卯: no 博士, 岁前 or 长生 texts
    EXPECT_EQ(box(text, 24, 3), "紫天火天陀          ");
    EXPECT_EQ(box(text, 26, 3), "科                  "); // transformation, no brightness
}

// For each bureau and lunar day, checks the palace of 紫微 (star 1). The SCOPED_TRACE value packs
// both numbers, so bureau 5 with day 16 reads 516.
TEST(ZiweiChart, ZiweiTableOverConstruction) {
    // Four cells hold 申 where the usual construction gives 酉.
    struct Case {
        int bureau, day, expected;
    };
    const Case cases[] = {{4, 22, 9}, {5, 16, 9}, {5, 28, 9}, {6, 20, 9}, {4, 21, 5}, {2, 1, 2}, {3, 30, 12}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.bureau * 100 + k.day);
        // a year and month whose life palace has this bureau
        bool found = false;
        // The bureau follows the lunar year and month. The search stops at the first pair in
        // 2010-2019 that yields the wanted bureau, with the hour branch fixed at 1.
        for (int year = 2010; year < 2020 && !found; ++year)
            for (int month = 1; month <= 12 && !found; ++month) {
                const ZiweiChart c = chartOf(year, month, k.day, 1);
                if (c.bureauNumber != k.bureau)
                    continue;
                found = true;
                EXPECT_EQ(c.stars[1].position, k.expected);
            }
        // Fails when no year and month in the range give that bureau, so a case is never skipped
        // without notice.
        EXPECT_TRUE(found);
    }
}

// A leap month must chart like the plain month of the same number. Only the lunar-date line of the
// text may differ.
TEST(ZiweiChart, LeapMonthIsChartedAsItsNumber) {
    const ZiweiChart leap = chartOf(2017, 6, 1, 3, 3, 3, false, true);
    const ZiweiChart plain = chartOf(2017, 6, 1, 3, 3, 3, false, false);
    expectSamePalaces(leap, plain);
    const std::string a = renderZiweiChart(leap), b = renderZiweiChart(plain);
    EXPECT_EQ(a.substr(14 * 92 + 24, 42), "　　　阴历　丁酉年闰六月初一日　　　　　　");
    EXPECT_EQ(b.substr(14 * 92 + 24, 42), "　　　阴历　丁酉年六月初一日  　　　　　　");
    EXPECT_EQ(a.substr(0, 14 * 92), b.substr(0, 14 * 92));
    EXPECT_EQ(a.substr(15 * 92), b.substr(15 * 92));
}

// Hours 23 and 0 have different day and hour pillars but the same lunar day. The chart must depend
// only on the hour branch.
TEST(ZiweiChart, HourTwentyThreeAndZeroShareTheRatBranch) {
    // 2015-08-22 at 23:30 has the pillars 辛未 戊子 for day and hour, at 00:30 庚午 丙子; the lunar date is the same.
    ZiweiCalendarFacts late = kExampleFacts, early = kExampleFacts;
    // Pillar index 2 is the day and 3 is the hour, in the year, month, day, hour order of
    // kExampleFacts.
    late.pillars[2] = ganzhi(8, 8);
    late.pillars[3] = ganzhi(5, 1);
    early.pillars[3] = ganzhi(3, 1);
    ZiweiRequest r = request();
    r.hour = 23;
    const ZiweiChart a = computeZiweiChart(r, late);
    r.hour = 0;
    const ZiweiChart b = computeZiweiChart(r, early);
    EXPECT_EQ(a.hourBranch, 1);
    EXPECT_EQ(b.hourBranch, 1);
    expectSamePalaces(a, b);
    EXPECT_EQ(a.mingPalace, a.shenPalace); // the 子 hour puts the body palace on the life palace
    EXPECT_EQ(a.palaces[a.mingPalace].name, "命◆身");
}

// Year stem 2 is even. For a female chart this runs the decades forward from the life palace (卯
// 5-14, then 辰 15-24), whereas the male example gives 辰 115-124.
TEST(ZiweiChart, FemaleWithYinStemRunsForward) {
    const ZiweiChart c = computeZiweiChart(request(3, 3, true), kExampleFacts);
    EXPECT_EQ(c.palaces[4].decade, "5-14   ");
    EXPECT_EQ(c.palaces[5].decade, "15-24  ");
    EXPECT_EQ(c.palaces[4].boshi, "博士"); // 禄存 at 卯
    EXPECT_EQ(c.palaces[5].boshi, "力士");
    // 天伤 and 天使 swap places with the sex: with life palace 4, the female chart has stars 59 and 60
    // at 9 and 11, and the male chart has them the other way round.
    EXPECT_EQ(c.stars[59].position, 9); // 天伤 at the life palace + 5, 天使 + 7
    EXPECT_EQ(c.stars[60].position, 11);
    const ZiweiChart male = computeZiweiChart(request(), kExampleFacts);
    EXPECT_EQ(male.stars[59].position, 11);
    EXPECT_EQ(male.stars[60].position, 9);
    const std::string text = renderZiweiChart(c);
    EXPECT_EQ(text.substr(16 * 92 + 24, 10), "　　　阴女");
}

TEST(ZiweiChart, LunarDayOneStarsFollowTheirAnchors) {
    const ZiweiChart c = chartOf(2015, 3, 1, 4);
    auto at = [&](int s) { return c.stars[s].position; };
    EXPECT_EQ(at(55), at(15));                 // 三台 on 左辅
    EXPECT_EQ(at(56), at(16));                 // 八座 on 右弼
    // (x+10)%12+1 steps one palace back around the ring: 5 becomes 4, and 1 wraps to 12.
    EXPECT_EQ(at(57), (at(17) + 10) % 12 + 1); // 恩光 one palace before 文昌
    EXPECT_EQ(at(58), (at(18) + 10) % 12 + 1); // 天贵 one palace before 文曲
}

// Scans lunar dates and hours until some palace holds twelve or more stars, checks that chart, and
// returns. Only when the whole scan finds none does FAIL run.
TEST(ZiweiChart, CrowdedPalaceKeepsEveryLabelAndShowsTen) {
    // find a chart with twelve or more stars in one palace
    for (int year = 1990; year < 2030; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 30; day += 3)
                for (int hour = 1; hour <= 12; ++hour) {
                    const ZiweiChart c = chartOf(year, month, day, hour);
                    for (int p = 1; p <= 12; ++p) {
                        const auto &stars = c.palaces[p].stars;
                        if (stars.size() < 12)
                            continue;
                        size_t total = 0;
                        for (int q = 1; q <= 12; ++q)
                            total += c.palaces[q].stars.size();
                        // Level 3 places 62 stars in all, so crowding must not drop any label from
                        // the chart data.
                        EXPECT_EQ(total, 62u);
                        EXPECT_NE(c.palaces[p].boshi, "  ");
                        EXPECT_NE(c.palaces[p].suiqian, "  ");
                        const std::string text = renderZiweiChart(c);
                        // The line of each branch's first star row: 1 for the top row, 9 for 辰 and
                        // 酉, 16 for 卯 and 戌, and 24 for the bottom row, indexed by branch as in
                        // box().
                        constexpr int firstStarLine[13] = {0, 24, 24, 24, 16, 9, 1, 1, 1, 1, 9, 16, 24};
                        std::string firsts;
                        // The box shows ten stars. Each star takes the first character of its
                        // label, which is two bytes.
                        for (int i = 0; i < 10; ++i)
                            firsts += stars[i].substr(0, 2);
                        EXPECT_EQ(box(text, firstStarLine[p], p), firsts);
                        // A crowded palace must still render as 33 lines of 92 bytes.
                        EXPECT_EQ(text.size(), 33u * 92);
                        return;
                    }
                }
    FAIL() << "no crowded palace found";
}

// Covers every level and detail on four charts: the example, a leap-month female chart, a 1984
// chart and a 2048 chart. Each must keep the fixed line width.
TEST(ZiweiRender, EveryLineNinetyBytesAtEveryLevelAndDetail) {
    struct Case {
        int year, month, day, hourBranch;
        bool female, leap;
    };
    const Case cases[] = {{2015, 7, 9, 6, false, false},
                          {2017, 6, 1, 1, true, true},
                          {1984, 12, 30, 12, false, false},
                          {2048, 11, 20, 7, true, false}};
    for (const Case &k : cases)
        for (int level = 0; level <= 3; ++level)
            for (int detail = 0; detail <= 3; ++detail) {
                SCOPED_TRACE(::testing::Message() << k.year << " level " << level << " detail " << detail);
                const ZiweiChart c = chartOf(k.year, k.month, k.day, k.hourBranch, level, detail, k.female, k.leap);
                const std::string text = renderZiweiChart(c);
                ASSERT_EQ(text.size(), 33u * 92);
                for (int line = 0; line < 33; ++line)
                    EXPECT_EQ(text.substr(line * 92 + 90, 2), "\r\n") << line;
                // what each level places and each detail adds
                constexpr int placed[4] = {26, 31, 62, 62};
                size_t total = 0;
                for (int p = 1; p <= 12; ++p) {
                    const ZiweiPalace &palace = c.palaces[p];
                    total += palace.stars.size();
                    EXPECT_EQ(palace.boshi != "  ", level == 3);
                    EXPECT_EQ(palace.suiqian != "  ", level == 3);
                    EXPECT_EQ(palace.changsheng != "  ", detail >= 1);
                    for (const std::string &label : palace.stars)
                        EXPECT_NE(label.substr(0, 4), "天空");
                }
                EXPECT_EQ(total, static_cast<size_t>(placed[level]));
                // Four bytes is a bare two-character name, and six bytes adds one suffix. 天府 gains
                // brightness from detail 2, and 天魁 only from detail 3.
                EXPECT_EQ(c.stars[7].label.size(), detail >= 2 ? 6u : 4u);  // 天府 never transforms
                EXPECT_EQ(c.stars[21].label.size(), detail >= 3 ? 6u : 4u); // nor does 天魁
            }
}

// The accepted range runs from 1900-01-31 to 2100-12-31. Impossible calendar dates are told apart
// from out-of-range hours, minutes, levels and details. The aggregate order is year, month, day,
// hour, minute, female, level, detail.
TEST(ZiweiRequestCheck, RefusesWhatTheCalendarCannotChart) {
    struct Case {
        int year, month, day, hour, minute, level, detail;
        ZiweiRefusal expected;
    };
    const Case cases[] = {
        {1901, 2, 19, 0, 0, 3, 3, ZiweiRefusal::None},
        {1900, 1, 31, 0, 0, 3, 3, ZiweiRefusal::None},
        {1900, 1, 30, 23, 59, 3, 3, ZiweiRefusal::OutOfRange},
        {2049, 1, 1, 0, 0, 3, 3, ZiweiRefusal::None},
        {2100, 12, 31, 23, 59, 0, 0, ZiweiRefusal::None},
        {2101, 1, 1, 0, 0, 3, 3, ZiweiRefusal::OutOfRange},
        {2015, 2, 30, 10, 5, 3, 3, ZiweiRefusal::ImpossibleDate},
        {2015, 2, 29, 10, 5, 3, 3, ZiweiRefusal::ImpossibleDate},
        {2016, 2, 29, 10, 5, 3, 3, ZiweiRefusal::None},
        {2000, 2, 29, 10, 5, 3, 3, ZiweiRefusal::None},
        {2015, 13, 1, 10, 5, 3, 3, ZiweiRefusal::ImpossibleDate},
        {2015, 4, 31, 10, 5, 3, 3, ZiweiRefusal::ImpossibleDate},
        {2015, 8, 22, 24, 0, 3, 3, ZiweiRefusal::InvalidRequest},
        {2015, 8, 22, 10, 60, 3, 3, ZiweiRefusal::InvalidRequest},
        {2015, 8, 22, 10, 5, 4, 3, ZiweiRefusal::InvalidRequest},
        {2015, 8, 22, 10, 5, 3, -1, ZiweiRefusal::InvalidRequest},
    };
    for (const Case &k : cases) {
        ZiweiRequest r{k.year, k.month, k.day, k.hour, k.minute, false, k.level, k.detail};
        EXPECT_EQ(checkZiweiRequest(r), k.expected) << k.year << "-" << k.month << "-" << k.day << " " << k.hour;
        const ZiweiResult result = computeZiweiChart(r);
        if (k.expected != ZiweiRefusal::None) {
            EXPECT_FALSE(result.chart);
            EXPECT_EQ(result.refusal, k.expected);
        } else if (k.level == 3 || k.year > 2048) {
            EXPECT_TRUE(result.chart) << k.year; // the calendar covers every accepted day
        }
    }
}

// Without facts, computeZiweiChart derives the lunar date and pillars itself. For the example
// moment it must give the same bytes as the hand-made facts.
TEST(ZiweiFromCalendar, ChartsTheMomentThroughTheChineseCalendar) {
    const ZiweiResult example = computeZiweiChart(request());
    ASSERT_TRUE(example.chart);
    EXPECT_EQ(renderZiweiChart(*example.chart), kExampleChart);

    // 2017-07-23 is lunar 2017 leap 6-01: charted as month 6, worded with 闰.
    ZiweiRequest r = request();
    r.year = 2017;
    r.month = 7;
    r.day = 23;
    const ZiweiResult leap = computeZiweiChart(r);
    ASSERT_TRUE(leap.chart);
    EXPECT_TRUE(leap.chart->leap);
    EXPECT_EQ(leap.chart->lunarMonth, 6);
    EXPECT_EQ(leap.chart->lunarDay, 1);
    // The leap chart must equal a plain chart of lunar 2017-06-01 at the same hour branch.
    expectSamePalaces(*leap.chart, chartOf(2017, 6, 1, leap.chart->hourBranch));

    // 23 and 0 o'clock of one civil date: the same lunar day and hour branch, other pillars.
    r = request();
    r.hour = 23;
    const ZiweiResult late = computeZiweiChart(r);
    r.hour = 0;
    const ZiweiResult early = computeZiweiChart(r);
    ASSERT_TRUE(late.chart && early.chart);
    EXPECT_EQ(late.chart->lunarDay, 9);
    EXPECT_EQ(early.chart->lunarDay, 9);
    EXPECT_EQ(late.chart->hourBranch, 1);
    EXPECT_EQ(early.chart->hourBranch, 1);
    expectSamePalaces(*late.chart, *early.chart);
    // The palaces agree but the pillars do not, which shows that the hour branch, not the hour
    // pillar, drives the palaces.
    EXPECT_NE(late.chart->pillars, early.chart->pillars);
}

// A clock time of 1986-1991 summer time is charted as standard Beijing time, and says so.
TEST(ZiweiSummerTime, ClockHourOfSummerTimeBecomesStandardTime) {
    // The expected result after the summer-time shift. toDay 0 means the request must come back
    // unchanged.
    const struct Case {
        int year, month, day, hour, minute;
        int toDay, toHour, toMinute; // 0 for toDay: unchanged
    } cases[] = {
        {1988, 7, 1, 11, 30, 1, 10, 30}, // the hour only
        {1988, 7, 1, 0, 30, 30, 23, 30}, // back to the day before (June 30)
        {1995, 7, 1, 11, 30, 0, 0, 0},   // no summer time that year
        {1988, 1, 15, 11, 30, 0, 0, 0},  // winter
        {1988, 6, 31, 11, 30, 0, 0, 0},  // no such day: left for the refusal
    };
    for (const Case &c : cases) {
        ZiweiRequest r{c.year, c.month, c.day, c.hour, c.minute, false, FullChart, HelperBrightness};
        // Pre-filled so the test can see withoutSummerTime clear the note when nothing is shifted.
        std::string note = "stale";
        const ZiweiRequest out = withoutSummerTime(r, &note);
        if (c.toDay == 0) {
            EXPECT_EQ(std::tie(out.year, out.month, out.day, out.hour, out.minute),
                      std::tie(r.year, r.month, r.day, r.hour, r.minute))
                << c.year << "-" << c.month << "-" << c.day;
            EXPECT_TRUE(note.empty());
        } else {
            EXPECT_EQ(out.day, c.toDay);
            // Only the 00:30 case crosses midnight, landing on June 30. Every other shifted case
            // stays in July.
            EXPECT_EQ(out.month, c.toDay == 30 ? 6 : 7);
            EXPECT_EQ(out.hour, c.toHour);
            EXPECT_EQ(out.minute, c.toMinute);
            EXPECT_NE(note.find("夏令时"), std::string::npos);
        }
    }
}
