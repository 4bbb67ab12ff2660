#include "calendar/birth_chart.h"

#include <cctype>
#include <cstdlib>

namespace divuza::calendar {
namespace {

const char *const kElementNames[5] = {"金", "木", "水", "火", "土"};

// Seasonal factor of a stem, in thousandths, by month branch (rows from yin to chou) and the
// element of the stem (columns wood, fire, earth, metal, water).
const int kStemStrength[12][5] = {
    {1140, 1200, 1060, 1000, 1000}, // yin
    {1200, 1200, 1000, 1000, 1000}, // mao
    {1100, 1060, 1100, 1100, 1040}, // chen
    {1000, 1140, 1140, 1060, 1060}, // si
    {1000, 1200, 1200, 1000, 1000}, // wu
    {1040, 1100, 1160, 1100, 1000}, // wei
    {1060, 1000, 1000, 1140, 1200}, // shen
    {1000, 1000, 1000, 1200, 1200}, // you
    {1000, 1040, 1140, 1160, 1060}, // xu
    {1200, 1000, 1000, 1000, 1140}, // hai
    {1200, 1000, 1000, 1000, 1200}, // zi
    {1060, 1000, 1100, 1140, 1100}, // chou
};
const int kStemColumn[5] = {3, 0, 4, 1, 2}; // Element -> column of kStemStrength

// Hidden stems of each branch (zi .. hai), in order, and their factors in thousandths by
// month branch (yin .. chou).
struct HiddenStem {
    int branch;
    int stem;
    int factor[12];
};
const HiddenStem kHidden[24] = {
    {1, 10, {1000, 1000, 1040, 1060, 1000, 1000, 1200, 1200, 1060, 1140, 1200, 1100}}, // zi gui
    {2, 10, {300, 300, 312, 318, 300, 300, 360, 360, 318, 342, 360, 330}},             // chou gui
    {2, 8, {200, 200, 230, 212, 200, 220, 228, 248, 232, 200, 200, 228}},              // chou xin
    {2, 6, {530, 500, 550, 570, 600, 580, 500, 500, 570, 500, 500, 550}},              // chou ji
    {3, 3, {360, 360, 318, 342, 360, 330, 300, 300, 342, 318, 300, 300}},              // yin bing
    {3, 1, {798, 840, 770, 700, 700, 728, 742, 700, 700, 840, 840, 742}},              // yin jia
    {4, 2, {1140, 1200, 1100, 1000, 1000, 1040, 1060, 1000, 1000, 1200, 1200, 1060}},  // mao yi
    {5, 2, {342, 360, 330, 300, 300, 312, 318, 300, 300, 360, 360, 318}},              // chen yi
    {5, 10, {200, 200, 208, 200, 200, 200, 240, 240, 212, 228, 240, 220}},             // chen gui
    {5, 5, {530, 500, 550, 600, 600, 580, 500, 500, 570, 500, 500, 550}},              // chen wu
    {6, 7, {300, 300, 330, 300, 300, 330, 342, 360, 348, 300, 300, 342}},              // si geng
    {6, 3, {840, 840, 742, 840, 840, 798, 700, 700, 728, 742, 700, 700}},              // si bing
    {7, 4, {1200, 1200, 1060, 1140, 1200, 1100, 1000, 1000, 1040, 1060, 1000, 1000}},  // wu ding
    {8, 4, {360, 360, 318, 342, 360, 330, 300, 300, 312, 318, 300, 300}},              // wei ding
    {8, 2, {228, 240, 220, 200, 200, 208, 212, 200, 200, 240, 240, 212}},              // wei yi
    {8, 6, {530, 500, 550, 570, 600, 580, 500, 500, 570, 500, 500, 550}},              // wei ji
    {9, 9, {300, 300, 312, 318, 300, 300, 360, 360, 318, 342, 360, 330}},              // shen ren
    {9, 7, {700, 700, 770, 742, 700, 770, 798, 840, 812, 700, 700, 798}},              // shen geng
    {10, 8, {1000, 1000, 1100, 1060, 1000, 1100, 1140, 1200, 1160, 1000, 1000, 1140}}, // you xin
    {11, 8, {300, 300, 330, 318, 300, 330, 342, 360, 348, 300, 300, 342}},             // xu xin
    {11, 4, {240, 240, 212, 228, 240, 220, 200, 200, 208, 212, 200, 200}},             // xu ding
    {11, 5, {530, 500, 550, 570, 600, 580, 500, 500, 570, 500, 500, 550}},             // xu wu
    {12, 1, {342, 360, 330, 300, 300, 312, 318, 300, 300, 360, 360, 318}},             // hai jia
    {12, 9, {700, 700, 728, 742, 700, 700, 840, 840, 724, 798, 840, 770}},             // hai ren
};

int seasonRow(int monthBranch) { return (monthBranch - 3 + 12) % 12; }

// Per day master: same-kind and other-kind elements with their texts, the orders used to pick
// the favourable elements, and the elements named in the two breakdown lines.
struct KindRule {
    int same[2];
    const char *sameText;
    const char *otherText;
    int sameLine[2];
    int otherLine[3];
    int weakLowOrder[2];
    int pair[2]; // first larger -> second; first smaller -> first; equal -> pairText
    const char *pairText;
    int strongLowOrder[3];
    int strongTieOrder[3];
};
const KindRule kRules[5] = {
    // metal
    {{Metal, Earth}, "金土", "火木水", {Metal, Earth}, {Fire, Wood, Water}, {Metal, Earth}, {Metal, Earth}, "金土",
     {Fire, Wood, Water}, {Fire, Wood, Water}},
    // wood
    {{Wood, Water}, "木水", "金土火", {Wood, Water}, {Fire, Metal, Earth}, {Wood, Water}, {Wood, Water}, "木水",
     {Metal, Earth, Fire}, {Fire, Metal, Earth}},
    // water
    {{Water, Metal}, "水金", "土火木", {Water, Metal}, {Wood, Fire, Earth}, {Water, Metal}, {Metal, Water}, "金水",
     {Earth, Wood, Fire}, {Fire, Wood, Earth}},
    // fire
    {{Fire, Wood}, "火木", "水金土", {Wood, Fire}, {Water, Metal, Earth}, {Fire, Wood}, {Wood, Fire}, "木火",
     {Water, Metal, Earth}, {Water, Earth, Metal}},
    // earth
    {{Earth, Fire}, "土火", "木水金", {Earth, Fire}, {Wood, Water, Metal}, {Earth, Fire}, {Earth, Fire}, "土火",
     {Wood, Water, Metal}, {Water, Wood, Metal}},
};

std::string favourable(const KindRule &r, const int *tally, int d) {
    auto weakerOfPair = [&]() -> std::string {
        const int a = tally[r.pair[0]], b = tally[r.pair[1]];
        if (a == b)
            return r.pairText;
        return elementName(a > b ? r.pair[1] : r.pair[0]);
    };
    std::string out;
    if (d < 0) {
        for (int e : r.weakLowOrder)
            if (tally[e] < 500)
                out += elementName(e);
        return out.empty() ? weakerOfPair() : out;
    }
    if (d == 0)
        return weakerOfPair();
    for (int e : r.strongLowOrder)
        if (tally[e] < 500)
            out += elementName(e);
    if (!out.empty())
        return out;
    int best = r.strongTieOrder[0];
    for (int e : r.strongTieOrder)
        if (tally[e] < tally[best])
            best = e;
    return elementName(best);
}

const char *verdict(int d) {
    if (d <= -2000)
        return "八字过弱";
    if (d <= -500)
        return "八字偏弱";
    if (d < 0)
        return "八字基本平衡";
    if (d == 0)
        return "八字平衡";
    if (d <= 500)
        return "八字基本平衡";
    if (d <= 2000)
        return "八字偏强";
    return "八字过强";
}

std::string trimmed(const std::string &s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

bool readInt(const std::string &s, int &v) {
    const std::string t = trimmed(s);
    if (t.empty() || t.size() > 6)
        return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    v = std::atoi(t.c_str());
    return true;
}

int daysInMonth(int y, int m) {
    static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : len[m - 1];
}

} // namespace

std::string elementName(int element) { return element >= 0 && element < 5 ? kElementNames[element] : ""; }

int elementOfStem(int stem) {
    static const int e[10] = {Wood, Wood, Fire, Fire, Earth, Earth, Metal, Metal, Water, Water};
    return stem >= 1 && stem <= 10 ? e[stem - 1] : NoElement;
}

int elementOfBranch(int branch) {
    static const int e[12] = {Water, Earth, Wood, Wood, Earth, Fire, Fire, Earth, Metal, Metal, Earth, Water};
    return branch >= 1 && branch <= 12 ? e[branch - 1] : NoElement;
}

std::string formatThousandths(long v) {
    std::string out = v < 0 ? "-" : "";
    const long a = v < 0 ? -v : v;
    out += std::to_string(a / 1000);
    long frac = a % 1000;
    if (frac != 0) {
        std::string f = std::to_string(frac);
        f.insert(0, 3 - f.size(), '0');
        while (f.back() == '0')
            f.pop_back();
        out += "." + f;
    }
    return out;
}

BirthAnalysis analyseBirth(const DateTime &moment) {
    BirthAnalysis a;
    a.pillars = fourPillarsOf(moment);
    if (a.pillars.day == 0)
        return a;
    const GanzhiIndex pillars[4] = {a.pillars.year, a.pillars.month, a.pillars.day, a.pillars.hour};
    const int row = seasonRow(branchOf(a.pillars.month));
    for (GanzhiIndex p : pillars) {
        const int e = elementOfStem(stemOf(p));
        a.tally[e] += kStemStrength[row][kStemColumn[e]];
    }
    for (GanzhiIndex p : pillars)
        for (const HiddenStem &h : kHidden)
            if (h.branch == branchOf(p))
                a.tally[elementOfStem(h.stem)] += h.factor[row];

    a.dayMaster = elementOfStem(stemOf(a.pillars.day));
    const KindRule &r = kRules[a.dayMaster];
    a.sameKindScore = a.tally[r.same[0]] + a.tally[r.same[1]];
    a.otherKindScore = 0;
    for (int e = 0; e < 5; ++e)
        if (e != r.same[0] && e != r.same[1])
            a.otherKindScore += a.tally[e];
    a.difference = a.sameKindScore - a.otherKindScore;

    BirthChart &c = a.chart;
    c.dayMasterElement = elementName(a.dayMaster);
    c.sameKindElements = r.sameText;
    c.sameKindScore = formatThousandths(a.sameKindScore);
    c.otherKindElements = r.otherText;
    c.otherKindScore = formatThousandths(a.otherKindScore);
    c.strengthDifference = formatThousandths(a.difference);
    c.strengthVerdict = verdict(a.difference);
    c.favourableElements = favourable(r, a.tally, a.difference);
    c.sameKindLine = elementName(r.sameLine[0]) + " " + formatThousandths(a.tally[r.sameLine[0]]) + "，" +
                     elementName(r.sameLine[1]) + " " + formatThousandths(a.tally[r.sameLine[1]]) + "， 共计 " +
                     c.sameKindScore + " 分";
    c.otherKindLine = elementName(r.otherLine[0]) + " " + formatThousandths(a.tally[r.otherLine[0]]) + "，" +
                      elementName(r.otherLine[1]) + " " + formatThousandths(a.tally[r.otherLine[1]]) + "， " +
                      elementName(r.otherLine[2]) + " " + formatThousandths(a.tally[r.otherLine[2]]) +
                      "， 共计 " + c.otherKindScore + " 分";
    return a;
}

BirthChart analyseBirthChart(const DateTime &moment) { return analyseBirth(moment).chart; }

std::optional<DateTime> birthMomentFromTexts(const std::string &year, const std::string &month,
                                             const std::string &day, const std::string &hour) {
    DateTime t;
    if (!readInt(year, t.year) || !readInt(month, t.month) || !readInt(day, t.day) || !readInt(hour, t.hour))
        return std::nullopt;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) ||
        t.hour > 23)
        return std::nullopt;
    return t;
}

std::string birthDateRefusal(const std::string &year, const std::string &month, const std::string &day,
                             const std::string &hour) {
    DateTime t;
    if (!readInt(year, t.year) || !readInt(month, t.month) || !readInt(day, t.day) || !readInt(hour, t.hour) ||
        t.hour < 0 || t.hour > 23)
        return "请选择出生的年、月、日和时辰。";
    return dateCheckMessage(checkCalendarDate(t.year, t.month, t.day));
}

std::string favourableFromBirthTexts(const std::string &year, const std::string &month, const std::string &day,
                                     const std::string &hour) {
    const auto t = birthMomentFromTexts(year, month, day, hour);
    return t ? trimmed(analyseBirthChart(*t).favourableElements) : std::string();
}

std::vector<ChartPiece> buildChartPieces(const std::string &year, const std::string &month,
                                         const std::string &day, const std::string &hour, bool lunarNextDayAt23) {
    if (std::string refusal = birthDateRefusal(year, month, day, hour); !refusal.empty())
        return {ChartPiece{std::move(refusal), true, 12, ChartColour::Red}};
    const auto moment = birthMomentFromTexts(year, month, day, hour);
    const BirthAnalysis a = analyseBirth(moment ? *moment : DateTime{});
    const FourPillars &p = a.pillars;
    const BirthChart &c = a.chart;

    std::string lunarMonth, lunarDay;
    if (moment) {
        GregorianDate d{moment->year, moment->month, moment->day};
        if (trimmed(hour) == "23" && lunarNextDayAt23)
            d = dateFromDays1901(daysSince1901(d.year, d.month, d.day) + 1);
        LunarDate l;
        if (solarToLunar(d, l)) {
            lunarMonth = std::to_string(l.month);
            lunarDay = std::to_string(l.day);
        }
    }

    std::vector<ChartPiece> out;
    auto add = [&](std::string text, bool newLine, int size, ChartColour colour) {
        out.push_back(ChartPiece{std::move(text), newLine, size, colour});
    };
    const auto blue = ChartColour::Blue, red = ChartColour::Red, orange = ChartColour::Orange;

    add("公历日期:" + year + "年" + month + "月" + day + "日 " + hour + "时", true, 12, blue);
    add("农历日期:" + p.yearName + "年" + lunarMonth + "月" + lunarDay + "日 " + branchName(branchOf(p.hour)) + "时",
        true, 12, blue);
    add("八字四柱:" + p.yearName + " " + p.monthName + " " + p.dayName + " " + p.hourName, true, 11, blue);
    add("八字五行:", true, 12, blue);
    int count[5] = {0, 0, 0, 0, 0};
    std::string elements;
    for (GanzhiIndex g : {p.year, p.month, p.day, p.hour}) {
        if (g == 0) {
            elements += ",,";
            continue;
        }
        for (int e : {elementOfStem(stemOf(g)), elementOfBranch(branchOf(g))}) {
            elements += elementName(e) + ",";
            ++count[e];
        }
    }
    add(elements, false, 12, blue);
    add("五行情况:", true, 12, blue);
    std::string counts;
    for (int e = 0; e < 5; ++e)
        counts += "【" + elementName(e) + "】" + std::to_string(count[e]);
    add(counts, false, 12, blue);
    std::string missing;
    for (int e = 0; e < 5; ++e)
        if (count[e] == 0)
            missing += " " + elementName(e);
    add(missing.empty() ? std::string("       五行什么也不缺") : "       五行缺：" + missing, true, 14, red);
    add("喜用神分析:", true, 12, blue);
    add("    日主天干为:", true, 12, blue);
    add(c.dayMasterElement, false, 13, orange);
    add("  同类为：" + c.sameKindElements + "；异类为：" + c.otherKindElements, false, 13, blue);
    add(" 〖同类得分〗：" + c.sameKindLine + "；〖异类得分〗：" + c.otherKindLine + "；〖差〗：" + c.strengthDifference +
            "分；〖综合旺衰得分〗：" + c.strengthDifference + "分，" + c.strengthVerdict + "；〖八字喜用神〗：" +
            c.favourableElements + "，八字喜「" + c.favourableElements + "」 ",
        false, 13, blue);
    add("「" + c.favourableElements + "」就是此命的「喜神」。", false, 14, red);
    add("取名字建议选择五行含有「" + c.favourableElements + "」的名字。", false, 14, red);
    add("\r\n注:取名软件，属相按立春划分。两个生肖的划分，既不是以公历的1月1日为界限，也不是以农历的正月初一为界限，而是是从立春"
        "开始算的",
        true, 12, red);
    return out;
}

} // namespace divuza::calendar
