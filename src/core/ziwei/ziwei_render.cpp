// The text chart: twelve palace boxes around a centre block, drawn with GBK box characters.
// Every line is 90 bytes; a double-byte character takes two columns, so the boxes line up in a
// font that draws it twice as wide as an ASCII character.
#include "ziwei/ziwei.h"

#include <cstdio>

namespace divuza::ziwei {
namespace {

constexpr const char *kIdeographicSpace = "　";
constexpr const char *kMonthWords[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
constexpr const char *kDayTens[4] = {"初", "十", "廿", "三"};
constexpr const char *kDigits[11] = {"十", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

std::string repeat(const char *piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string dayWord(int day) {
    if (day == 10)
        return "初十";
    if (day == 20)
        return "二十";
    if (day == 30)
        return "三十";
    return std::string(kDayTens[day / 10]) + kDigits[day % 10];
}

std::string pillarName(int index) {
    if (index < 1 || index > 60)
        return "";
    return stemText((index - 1) % 10 + 1) + branchText((index - 1) % 12 + 1);
}

std::string firstTwo(const std::string &s) { return s.substr(0, 2); }
std::string lastTwo(const std::string &s) { return s.size() < 2 ? s : s.substr(s.size() - 2); }

// The four filler widths between the palace texts of the name and decade lines, by branch.
struct Fillers {
    const char *a, *b, *c, *d;
};
Fillers fillersOf(int branch) {
    switch (branch) {
    case 4: // 卯
        return {"　 ", " 　", "　 ", "　"};
    case 11: // 戌
        return {" 　", " 　", " 　", "  "};
    case 1: case 2: case 3: case 12: // the bottom row
        return {" 　", " 　", " 　", "　"};
    default: // the top row, 辰 and 酉
        return {"   ", "   ", " 　", "　"};
    }
}

class Renderer {
public:
    explicit Renderer(const ZiweiChart &chart) : c_(chart) { out_.reserve(33 * 92); }

    std::string run() {
        constexpr int top[4] = {6, 7, 8, 9}, bottom[4] = {3, 2, 1, 12};
        const std::string blankBox = repeat(kIdeographicSpace, 10);
        const std::string blankRow = "│" + repeat((blankBox + "│").c_str(), 4);
        const std::string wideBlank = repeat(kIdeographicSpace, 21);
        const std::string spaces42(42, ' ');

        line("┌──────────┬──────────┬──────────┬──────────┐");
        for (int k = 1; k <= 4; ++k)
            row(top, [&](int b) { return starLine(b, k); });
        line(blankRow);
        row(top, [&](int b) { return nameLine(b); });
        row(top, [&](int b) { return decadeLine(b); });
        line("├──────────┼──────────┴──────────┼──────────┤");

        side(starLine(5, 1), wideBlank, starLine(10, 1));
        std::string pillars = "      四柱  ";
        for (int i = 0; i < 4; ++i)
            pillars += pillarName(c_.pillars[i]) + " ";
        side(starLine(5, 2), pillars + std::string(10, ' '), starLine(10, 2));
        side(starLine(5, 3), repeat(kIdeographicSpace, 10) + "   " + repeat(kIdeographicSpace, 2) + " " +
                                    repeat(kIdeographicSpace, 7), starLine(10, 3));
        char solar[40];
        std::snprintf(solar, sizeof solar, "%d-%02d-%02d %02d:%02d", c_.year, c_.month, c_.day, c_.hour, c_.minute);
        side(starLine(5, 4), "　　　阳历　" + std::string(solar) + std::string(14, ' '), starLine(10, 4));
        side(nameLine(5), spaces42, nameLine(10));
        std::string lunar = "　　　阴历　" + stemText(c_.yearStem) + branchText(c_.yearBranch) + "年";
        const std::string monthWord = kMonthWords[(c_.lunarMonth + 11) % 12];
        const std::string day = c_.lunarDay >= 1 && c_.lunarDay <= 30 ? dayWord(c_.lunarDay) : "  ";
        lunar += c_.leap ? "闰" + monthWord + "月" + day + "日" : monthWord + "月" + day + "日  ";
        side(decadeLine(5), lunar + repeat(kIdeographicSpace, 6), decadeLine(10));
        line("├──────────┤" + wideBlank + "├──────────┤");

        const std::string sex = std::string(c_.yearStem % 2 == 1 ? "阳" : "阴") + (c_.female ? "女" : "男");
        side(starLine(4, 1), "　　　" + sex + "　" + c_.bureauText + repeat(kIdeographicSpace, 8), starLine(11, 1));
        side(starLine(4, 2), spaces42, starLine(11, 2));
        side(starLine(4, 3), "      命主  " + c_.mingZhu + "  身主  " + c_.shenZhu + std::string(10, ' '),
             starLine(11, 3));
        side(starLine(4, 4), spaces42, starLine(11, 4));
        side(blankBox, "　　　正空在" + branchText(c_.zhengKong) + "　傍空在" + branchText(c_.pangKong) +
                              repeat(kIdeographicSpace, 9), blankBox);
        side(nameLine(4), wideBlank, nameLine(11));
        side(decadeLine(4), std::string(13, ' ') + "紫微斗数排盘参考" + std::string(13, ' '), decadeLine(11));
        line("├──────────┼──────────┬──────────┼──────────┤");

        for (int k = 1; k <= 5; ++k)
            row(bottom, [&](int b) { return starLine(b, k); });
        line(blankRow);
        row(bottom, [&](int b) { return nameLine(b); });
        row(bottom, [&](int b) { return decadeLine(b); });
        line("└──────────┴──────────┴──────────┴──────────┘");
        return std::move(out_);
    }

private:
    void line(const std::string &s) {
        out_ += s;
        out_ += "\r\n";
    }

    template <class F> void row(const int (&branches)[4], F box) {
        std::string s = "│";
        for (int b : branches)
            s += box(b) + "│";
        line(s);
    }

    void side(const std::string &left, const std::string &centre, const std::string &right) {
        line("│" + left + "│" + centre + "│" + right + "│");
    }

    // The k-th character of each of the first ten labels: the labels read downwards.
    std::string starLine(int branch, int k) const {
        const auto &stars = c_.palaces[branch].stars;
        std::string s;
        for (int i = 0; i < kStarsShown; ++i) {
            const std::string label = (i < static_cast<int>(stars.size()) ? stars[i] : "  ") + "        ";
            const size_t at = static_cast<size_t>(2 * (k - 1));
            s += at + 2 <= label.size() ? label.substr(at, 2) : "  ";
        }
        return s;
    }

    std::string nameLine(int branch) const {
        const ZiweiPalace &p = c_.palaces[branch];
        const Fillers f = fillersOf(branch);
        return firstTwo(p.boshi) + firstTwo(p.suiqian) + f.a + p.name + f.b + firstTwo(p.changsheng) +
               stemText(p.stem);
    }

    std::string decadeLine(int branch) const {
        const ZiweiPalace &p = c_.palaces[branch];
        const Fillers f = fillersOf(branch);
        return lastTwo(p.boshi) + lastTwo(p.suiqian) + f.c + p.decade + f.d + lastTwo(p.changsheng) +
               branchText(branch);
    }

    const ZiweiChart &c_;
    std::string out_;
};

} // namespace

std::string renderZiweiChart(const ZiweiChart &chart) { return Renderer(chart).run(); }

} // namespace divuza::ziwei
