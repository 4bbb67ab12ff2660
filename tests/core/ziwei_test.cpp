// Ziwei chart: computation and the text chart.
#include "ziwei/ziwei.h"

#include <gtest/gtest.h>

#include <string>

using namespace divuza::ziwei;

namespace {

// The sixty-cycle index of a stem 1..10 and a branch 1..12 of the same parity.
int ganzhi(int stem, int branch) {
    for (int n = 1; n <= 60; ++n)
        if ((n - 1) % 10 + 1 == stem && (n - 1) % 12 + 1 == branch)
            return n;
    return 0;
}

// 2015-08-22 10:05: lunar 2015 七月初九, pillars 乙未 甲申 庚午 辛巳.
const ZiweiCalendarFacts kExampleFacts{2015, 7, 9, false, {ganzhi(2, 8), ganzhi(1, 9), ganzhi(7, 7), ganzhi(8, 6)}};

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

std::string withCrLf(const std::string &lf) {
    std::string s;
    for (char ch : lf) {
        if (ch == '\n')
            s += '\r';
        s += ch;
    }
    return s;
}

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

TEST(ZiweiRender, WorkedExampleByteForByte) {
    EXPECT_EQ(renderZiweiChart(computeZiweiChart(request(), kExampleFacts)), kExampleChart);
}
