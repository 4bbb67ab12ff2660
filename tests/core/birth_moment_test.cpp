// The birth moment: summer time 1986-1991, true solar time, boundary warnings, unknown hour.
#include "calendar/birth_chart.h"
#include "calendar/birth_moment.h"
#include "calendar/cities.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace divuza::calendar;

namespace {

bool hasPiece(const std::vector<ChartPiece> &pieces, const std::string &text) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const ChartPiece &p) { return p.text == text; });
}

std::string joined(const std::vector<std::string> &lines) {
    std::string out;
    for (const auto &l : lines)
        out += l + "\n";
    return out;
}

} // namespace

TEST(BirthMoment, SummerTime1986To1991) {
    struct Case {
        DateTime clock;
        bool summer;
    };
    const Case cases[] = {
        {{1988, 7, 1, 10, 30, 0}, true},  {{1985, 7, 1, 10, 30, 0}, false},  // before the years of summer time
        {{1992, 7, 1, 10, 30, 0}, false}, {{1988, 10, 1, 10, 30, 0}, false}, // after the period
        {{1988, 4, 17, 2, 30, 0}, false},                                    // the skipped hour never showed on a clock
        {{1988, 4, 17, 3, 0, 0}, true},   {{1988, 9, 11, 1, 59, 0}, true},   // the repeated hour counts as summer time
        {{1988, 9, 11, 2, 0, 0}, false},  {{1986, 5, 4, 3, 0, 0}, true},     {{1991, 9, 15, 1, 30, 0}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(inSummerTime(c.clock), c.summer) << momentText(c.clock);

    const BirthMoment m = resolveBirthMoment({1988, 7, 1, 10, 30, 0}, {});
    EXPECT_TRUE(m.summerTime);
    EXPECT_EQ(momentText(m.used), "1988-07-01 09:30");
    const BirthMoment off = resolveBirthMoment({1988, 7, 1, 10, 30, 0}, {false, std::nullopt, true});
    EXPECT_FALSE(off.summerTime);
    EXPECT_EQ(momentText(off.used), "1988-07-01 10:30");

    ChartRequest r{"1988", "07", "01", "10", "30", false, {}};
    const auto pieces = buildChartPieces(r);
    EXPECT_TRUE(hasPiece(pieces, "出生时间处于夏令时，已按北京时间减去1小时"));
    EXPECT_TRUE(hasPiece(pieces, "排盘时刻:钟表时间 1988-07-01 10:30，北京时间 1988-07-01 09:30"));
    // 11:30 on the clock is 10:30, the 巳 hour; read as standard time it would be 午
    r.hour = "11";
    EXPECT_TRUE(hasPiece(buildChartPieces(r), "八字四柱:戊辰 戊午 丁巳 乙巳"));
    r.moment.summerTime = false;
    EXPECT_TRUE(hasPiece(buildChartPieces(r), "八字四柱:戊辰 戊午 丁巳 丙午"));
    r.year = "2015";
    EXPECT_FALSE(hasPiece(buildChartPieces(r), "出生时间处于夏令时，已按北京时间减去1小时"));
}

TEST(BirthMoment, TrueSolarTimeInUrumqi) {
    const DateTime noon{2015, 8, 22, 12, 0, 0};
    const double eot = equationOfTime(noon);
    EXPECT_GT(eot, -3.5);
    EXPECT_LT(eot, -2.5);
    // equation of time near its extremes: about +16.4 min early November, -14.2 mid February
    EXPECT_NEAR(equationOfTime({2015, 11, 3, 12, 0, 0}), 16.4, 0.5);
    EXPECT_NEAR(equationOfTime({2015, 2, 11, 12, 0, 0}), -14.2, 0.5);

    const BirthMoment m = resolveBirthMoment(noon, {true, 87.6, true});
    EXPECT_EQ(momentText(m.localMean), "2015-08-22 09:50");
    EXPECT_EQ(momentText(m.trueSolarTime), "2015-08-22 09:47");
    EXPECT_EQ(m.used, m.trueSolarTime);
    // east of 120 degrees past midnight: the day changes
    EXPECT_EQ(momentText(resolveBirthMoment({2015, 12, 31, 23, 50, 0}, {true, 130, true}).localMean),
              "2016-01-01 00:30");

    ChartRequest r{"2015", "08", "22", "12", "00", false, {true, 87.6, true}};
    const auto pieces = buildChartPieces(r);
    EXPECT_TRUE(hasPiece(pieces, "八字四柱:乙未 甲申 庚午 辛巳")); // 09:47 is the 巳 hour
    EXPECT_TRUE(hasPiece(pieces, "排盘时刻:北京时间 2015-08-22 12:00，真太阳时 2015-08-22 09:47"
                                 "（东经87.6°：地方平太阳时 09:50，均时差 -3.1 分钟）"));
    EXPECT_EQ(favourableFor(r), favourableFromBirthTexts("2015", "08", "22", "09"));
}

TEST(BirthMoment, BoundaryWarnings) {
    const DateTime lichun = solarTermMoment(2015, 1); // 2015-02-04 11:58:27
    const BirthMoment after = resolveBirthMoment(addSeconds(lichun, 180), {});
    const std::string a = joined(boundaryWarnings(after));
    EXPECT_NE(a.find("距立春仅3分钟"), std::string::npos) << a;
    EXPECT_NE(a.find("出生时间若早于此刻，则年柱为甲午（现为乙未）、月柱为丁丑（现为戊寅）"), std::string::npos) << a;
    const std::string b = joined(boundaryWarnings(resolveBirthMoment(addSeconds(lichun, -600), {})));
    EXPECT_NE(b.find("距立春仅10分钟"), std::string::npos) << b;
    EXPECT_NE(b.find("若晚于此刻，则年柱为乙未（现为甲午）、月柱为戊寅（现为丁丑）"), std::string::npos) << b;
    // 16 minutes away: no warning; a middle term (雨水) changes no pillar and is never named
    EXPECT_TRUE(boundaryWarnings(resolveBirthMoment(addSeconds(lichun, 16 * 60), {})).empty());
    const DateTime yushui = solarTermMoment(2015, 2);
    EXPECT_TRUE(boundaryWarnings(resolveBirthMoment(addSeconds(yushui, 60 - yushui.second), {})).empty());

    // two-hour boundaries: the hour pillar, and the day pillar at 23:00
    EXPECT_EQ(boundaryWarnings(resolveBirthMoment({2015, 8, 22, 12, 58, 0}, {})),
              std::vector<std::string>{"距13:00时辰交界仅2分钟，出生时间若晚于此刻，则时柱为癸未（现为壬午）"});
    EXPECT_EQ(boundaryWarnings(resolveBirthMoment({2015, 8, 22, 23, 4, 0}, {})),
              std::vector<std::string>{
                  "距23:00时辰交界仅4分钟，出生时间若早于此刻，则日柱为庚午（现为辛未）、时柱为丁亥（现为戊子）"});
    EXPECT_EQ(boundaryWarnings(resolveBirthMoment({2015, 8, 23, 0, 56, 0}, {})).size(), 1u);
    EXPECT_TRUE(boundaryWarnings(resolveBirthMoment({2015, 8, 22, 12, 5, 0}, {})).empty());
    EXPECT_TRUE(boundaryWarnings(resolveBirthMoment({2015, 8, 22, 13, 6, 0}, {})).empty());

    // the hour unknown on the day of 立春: both sides are named
    const auto w = boundaryWarnings(resolveBirthMoment({2015, 2, 4, 0, 0, 0}, {true, std::nullopt, false}));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(
        w[0],
        "出生当天11:58交立春，时辰不详：出生若早于此刻，年柱为甲午、月柱为丁丑；若晚于此刻，年柱为乙未、月柱为戊寅");
}

TEST(BirthMoment, UnknownHourUsesThreePillars) {
    const BirthAnalysis four = analyseBirth({2015, 8, 22, 12, 0, 0});
    const BirthAnalysis three = analyseBirth({2015, 8, 22, 12, 0, 0}, false);
    EXPECT_EQ(three.pillars.hourName, "");
    EXPECT_EQ(three.pillars.dayName, "庚午");
    // the hour pillar 壬午 brought water 1.2 (壬) and fire 1.0 (午丁)
    EXPECT_EQ(three.tally[Water], four.tally[Water] - 1200);
    EXPECT_EQ(three.tally[Fire], four.tally[Fire] - 1000);
    EXPECT_EQ(three.tally[Metal], four.tally[Metal]);

    ChartRequest r{"2015", "08", "22", "", "", false, {true, std::nullopt, false}};
    const auto pieces = buildChartPieces(r);
    EXPECT_EQ(pieces[0].text, "公历日期:2015年08月22日 时辰不详");
    EXPECT_EQ(pieces[1].text, "农历日期:乙未年7月9日 时辰不详");
    EXPECT_EQ(pieces[2].text, "八字四柱:乙未 甲申 庚午");
    EXPECT_EQ(pieces[4].text, "木,土,木,金,金,火,");
    EXPECT_TRUE(hasPiece(pieces, "时辰不详：只排年、月、日三柱，五行统计与喜用神均不计时柱"));
    EXPECT_EQ(favourableFor(r), three.chart.favourableElements);
}

TEST(BirthMoment, LateHourConventionAndPlainText) {
    ChartRequest r{"2015", "08", "22", "23", "30", false, {}};
    EXPECT_TRUE(hasPiece(buildChartPieces(r),
                         "23时处理：八字以23时为次日子时之始（23时后日柱取次日）；农历日期按公历当日计算"));
    r.lunarNextDayAt23 = true;
    const auto pieces = buildChartPieces(r);
    EXPECT_TRUE(hasPiece(pieces, "23时处理：八字以23时为次日子时之始（23时后日柱取次日）；农历日期在23时后按次日计算"));
    EXPECT_EQ(pieces[1].text, "农历日期:乙未年7月10日 子时");

    const std::vector<ChartPiece> small = {{"a", true}, {"b", false}, {"\r\nc", true}, {"d", true}};
    EXPECT_EQ(chartPlainText(small), "ab\n\nc\nd");
    // without corrections the first sixteen pieces are the classic report
    const auto classic = buildChartPieces("2015", "08", "22", "12", false);
    const auto now = buildChartPieces(ChartRequest{"2015", "08", "22", "12", "00", false, {}});
    ASSERT_GT(now.size(), classic.size());
    for (size_t i = 0; i < classic.size(); ++i)
        EXPECT_EQ(now[i].text, classic[i].text);
}

TEST(BirthMoment, CityLongitudes) {
    const auto provinces = cityProvinces();
    ASSERT_GE(provinces.size(), 34u);
    EXPECT_EQ(provinces.front(), "北京");
    struct Case {
        const char *text;
        const char *province;
        double longitude;
    };
    const Case cases[] = {
        {"乌鲁木齐", "新疆", 87.6}, {"新疆 乌鲁木齐", "新疆", 87.6}, {"拉萨", "西藏", 91.1},
        {"吉林", "吉林", 126.56},   {"江西宜春", "江西", 114.4},     {"黑龙江伊春", "黑龙江", 128.88},
    };
    for (const Case &c : cases) {
        const auto city = findCity(c.text);
        ASSERT_TRUE(city) << c.text;
        EXPECT_EQ(city->province, c.province);
        EXPECT_NEAR(city->longitude, c.longitude, 0.05) << c.text;
    }
    EXPECT_FALSE(findCity("火星"));
    for (const auto &p : provinces)
        EXPECT_FALSE(citiesOf(p).empty()) << p;
}
