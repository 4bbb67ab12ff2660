#include "calendar/birth_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace divuza::calendar;

namespace {

std::vector<std::string> texts(const BirthChart &c) {
    return {c.dayMasterElement, c.sameKindElements, c.sameKindScore, c.otherKindElements, c.otherKindScore,
            c.strengthDifference, c.strengthVerdict, c.favourableElements, c.sameKindLine, c.otherKindLine};
}

} // namespace

TEST(BirthChart, WorkedCharts) {
    struct Case {
        DateTime t;
        const char *pillars;
        int tally[5]; // metal wood water fire earth, thousandths
        std::vector<std::string> chart;
    };
    const Case cases[] = {
        {{2015, 8, 22, 12, 0, 0},
         "乙未 甲申 庚午 壬午",
         {1938, 2332, 1560, 2300, 500},
         {"金", "金土", "2.438", "火木水", "6.192", "-3.754", "八字过弱", "土", "金 1.938，土 0.5， 共计 2.438 分",
          "火 2.3，木 2.332， 水 1.56， 共计 6.192 分"}},
        {{2014, 3, 15, 8, 0, 0},
         "甲午 丁卯 乙酉 庚辰",
         {2000, 3960, 200, 2400, 500},
         {"木", "木水", "4.16", "金土火", "4.9", "-0.74", "八字偏弱", "水", "木 3.96，水 0.2， 共计 4.16 分",
          "火 2.4，金 2， 土 0.5， 共计 4.9 分"}},
        {{2000, 7, 7, 14, 0, 0},
         "庚辰 癸未 丙寅 乙未",
         {1100, 2496, 1200, 2090, 1740},
         {"火", "火木", "4.586", "水金土", "4.04", "0.546", "八字偏强", "金", "木 2.496，火 2.09， 共计 4.586 分",
          "水 1.2，金 1.1， 土 1.74， 共计 4.04 分"}},
        // sums to exactly 0: a single-precision sum would leave 4.8e-07 and call it merely balanced,
        // with fire as the favourable element
        {{2046, 1, 21, 21, 0, 0},
         "乙丑 己丑 庚辰 丁亥",
         {1596, 1696, 1650, 1000, 2750},
         {"金", "金土", "4.346", "火木水", "4.346", "0", "八字平衡", "金", "金 1.596，土 2.75， 共计 4.346 分",
          "火 1，木 1.696， 水 1.65， 共计 4.346 分"}},
    };
    for (const Case &c : cases) {
        const BirthAnalysis a = analyseBirth(c.t);
        EXPECT_EQ(a.pillars.yearName + " " + a.pillars.monthName + " " + a.pillars.dayName + " " + a.pillars.hourName,
                  c.pillars);
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(a.tally[e], c.tally[e]) << c.pillars << " element " << e;
        EXPECT_EQ(texts(a.chart), c.chart) << c.pillars;
        EXPECT_EQ(texts(analyseBirthChart(c.t)), c.chart);
    }
}

TEST(BirthChart, ThresholdsAreExact) {
    // moments whose difference lands exactly on a threshold
    struct Case {
        DateTime t;
        const char *difference;
        const char *verdict;
    };
    const Case cases[] = {
        {{1950, 3, 17, 9, 0, 0}, "-2", "八字过弱"},  {{1950, 3, 28, 21, 0, 0}, "-0.5", "八字偏弱"},
        {{1950, 3, 10, 7, 0, 0}, "0", "八字平衡"},   {{1950, 6, 26, 19, 0, 0}, "0.5", "八字基本平衡"},
        {{1950, 7, 1, 9, 0, 0}, "2", "八字偏强"},
    };
    for (const Case &c : cases) {
        const BirthChart chart = analyseBirthChart(c.t);
        EXPECT_EQ(chart.strengthDifference, c.difference);
        EXPECT_EQ(chart.strengthVerdict, c.verdict) << c.difference;
    }
    // a tally of exactly 0.5 is not low: earth day master, strong, wood 0.36 low, metal 0.5 not
    const BirthAnalysis a = analyseBirth({1950, 1, 3, 7, 0, 0});
    EXPECT_EQ(a.tally[Metal], 500);
    EXPECT_EQ(a.tally[Wood], 360);
    EXPECT_EQ(a.chart.dayMasterElement, "土");
    EXPECT_EQ(a.chart.favourableElements, "木");
}

TEST(BirthChart, OutOfRangeGivesEmptyTexts) {
    for (const DateTime &t : {DateTime{1900, 1, 30, 12, 0, 0}, DateTime{2101, 1, 1, 12, 0, 0}})
        for (const std::string &s : texts(analyseBirthChart(t)))
            EXPECT_EQ(s, "");
    EXPECT_EQ(favourableFromBirthTexts("1800", "01", "01", "01"), "");
    EXPECT_EQ(favourableFromBirthTexts("2015", "02", "30", "01"), "");
    EXPECT_EQ(favourableFromBirthTexts("2015", "08", "22", "12"), "土");
    EXPECT_EQ(favourableFromBirthTexts(" 2015", "08 ", "2 2", "12"), "土"); // spaces are removed
}

TEST(BirthChart, NumberFormat) {
    struct Case {
        long v;
        const char *text;
    };
    const Case cases[] = {{1938, "1.938"}, {500, "0.5"}, {2000, "2"}, {-3754, "-3.754"}, {0, "0"},
                          {-500, "-0.5"},  {10020, "10.02"}, {-40, "-0.04"}};
    for (const Case &c : cases)
        EXPECT_EQ(formatThousandths(c.v), c.text);
}

TEST(BirthChart, ReportPieces) {
    const auto pieces = buildChartPieces("2015", "08", "22", "12", false);
    ASSERT_EQ(pieces.size(), 16u);
    struct Expect {
        const char *text;
        bool newLine;
        int size;
        ChartColour colour;
    };
    const auto B = ChartColour::Blue, R = ChartColour::Red, O = ChartColour::Orange;
    const Expect expected[16] = {
        {"公历日期:2015年08月22日 12时", true, 12, B},
        {"农历日期:乙未年7月9日 午时", true, 12, B},
        {"八字四柱:乙未 甲申 庚午 壬午", true, 11, B},
        {"八字五行:", true, 12, B},
        {"木,土,木,金,金,火,水,火,", false, 12, B},
        {"五行情况:", true, 12, B},
        {"【金】2【木】2【水】1【火】2【土】1", false, 12, B},
        {"       五行什么也不缺", true, 14, R},
        {"喜用神分析:", true, 12, B},
        {"    日主天干为:", true, 12, B},
        {"金", false, 13, O},
        {"  同类为：金土；异类为：火木水", false, 13, B},
        {" 〖同类得分〗：金 1.938，土 0.5， 共计 2.438 分；〖异类得分〗：火 2.3，木 2.332， 水 1.56， 共计 6.192 "
         "分；〖差〗：-3.754分；"
         "〖综合旺衰得分〗：-3.754分，八字过弱；〖八字喜用神〗：土，八字喜「土」 ",
         false, 13, B},
        {"「土」就是此命的「喜神」。", false, 14, R},
        {"取名字建议选择五行含有「土」的名字。", false, 14, R},
        {"\r\n注:"
         "取名软件，属相按立春划分。两个生肖的划分，既不是以公历的1月1日为界限，也不是以农历的正月初一为界限，而是是从"
         "立春开始算的",
         true, 12, R},
    };
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pieces[i].text, expected[i].text) << "piece " << i + 1;
        EXPECT_EQ(pieces[i].newLine, expected[i].newLine) << "piece " << i + 1;
        EXPECT_EQ(pieces[i].size, expected[i].size) << "piece " << i + 1;
        EXPECT_EQ(pieces[i].colour, expected[i].colour) << "piece " << i + 1;
    }
}

TEST(BirthChart, MissingElementsAndThe23HourOption) {
    // 2014-03-15 08: 甲午 丁卯 乙酉 庚辰 has no water
    EXPECT_EQ(buildChartPieces("2014", "03", "15", "08", false)[7].text, "       五行缺： 水");
    // at 23:00 the lunar day follows the option; the pillars do not
    const auto off = buildChartPieces("2015", "08", "22", "23", false);
    const auto on = buildChartPieces("2015", "08", "22", "23", true);
    EXPECT_EQ(off[1].text, "农历日期:乙未年7月9日 子时");
    EXPECT_EQ(on[1].text, "农历日期:乙未年7月10日 子时");
    EXPECT_EQ(off[2].text, on[2].text);
    EXPECT_EQ(off[2].text, "八字四柱:乙未 甲申 辛未 戊子");
    EXPECT_EQ(buildChartPieces("2015", "08", "22", "22", true)[1].text, "农历日期:乙未年7月9日 亥时");
}

TEST(BirthChart, RefusedDatesGiveAMessageInsteadOfAnEmptyChart) {
    const struct {
        const char *year, *month, *day, *hour;
        bool refused;
    } cases[] = {
        {"2015", "02", "30", "01", true}, // no such day: the chart would say every element is missing
        {"1899", "12", "31", "01", true}, {"2101", "01", "01", "01", true},  {"", "01", "01", "01", true},
        {"2015", "08", "22", "24", true}, {"1900", "01", "31", "01", false}, {"2100", "12", "31", "23", false},
    };
    for (const auto &c : cases) {
        const std::string refusal = birthDateRefusal(c.year, c.month, c.day, c.hour);
        EXPECT_EQ(!refusal.empty(), c.refused) << c.year << c.month << c.day;
        const auto pieces = buildChartPieces(c.year, c.month, c.day, c.hour, false);
        if (c.refused) {
            ASSERT_EQ(pieces.size(), 1u);
            EXPECT_EQ(pieces[0].text, refusal);
            EXPECT_EQ(pieces[0].colour, ChartColour::Red);
        } else {
            EXPECT_EQ(pieces.size(), 16u) << c.year;
        }
    }
    EXPECT_EQ(birthDateRefusal("2015", "02", "30", "01"), dateCheckMessage(DateCheck::Impossible));
    EXPECT_EQ(birthDateRefusal("2101", "01", "01", "01"), dateCheckMessage(DateCheck::OutOfRange));
}
