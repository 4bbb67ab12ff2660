// The text chart: twelve palace boxes around a centre block, drawn with GBK box characters.
// Every line is 90 bytes; a double-byte character takes two columns, so the boxes line up in a
// font that draws it twice as wide as an ASCII character.
#include "ziwei/ziwei.h"

#include <cstdio>

namespace divuza::ziwei {
namespace {

// Each GBK character is two bytes and takes two columns. This ideographic space is therefore the
// two-column filler used wherever a blank character cell is needed.
constexpr const char *kIdeographicSpace = "　";
// Index 0 is the first month and index 11 the twelfth. The lookup (lunarMonth + 11) % 12 maps
// month 1 to 0 and month 12 to 11.
constexpr const char *kMonthWords[12] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "冬", "腊"};
constexpr const char *kDayTens[4] = {"初", "十", "廿", "三"};
constexpr const char *kDigits[11] = {"十", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

std::string repeat(const char *piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// Works for days 1 to 30, building the tens word plus the digit. For example, 5 gives 初五, 15 gives
// 十五 and 23 gives 廿三. Days 10, 20 and 30 are returned whole because tens plus digit would not give
// their usual form.
std::string dayWord(int day) {
    if (day == 10)
        return "初十";
    if (day == 20)
        return "二十";
    if (day == 30)
        return "三十";
    return std::string(kDayTens[day / 10]) + kDigits[day % 10];
}

// Maps a sexagenary index 1..60 to stem plus branch. Index 1 gives stem 1 and branch 1, index 11
// gives stem 1 and branch 11, and index 60 gives stem 10 and branch 12. Any other index gives an
// empty string.
std::string pillarName(int index) {
    if (index < 1 || index > 60)
        return "";
    return stemText((index - 1) % 10 + 1) + branchText((index - 1) % 12 + 1);
}

// The four filler widths between the palace texts of the name and decade lines, by branch.
struct Fillers {
    const char *a, *b, *c, *d;
};
// The fillers mix ASCII spaces (one column) and ideographic spaces (two columns), so that each
// branch's name and decade lines come out exactly one box wide.
Fillers fillersOf(int branch) {
    switch (branch) {
    case 4: // 卯
        return {"　 ", " 　", "　 ", "　"};
    case 11: // 戌
        return {" 　", " 　", " 　", "  "};
    case 1:
    case 2:
    case 3:
    case 12: // the bottom row
        return {" 　", " 　", " 　", "　"};
    default: // the top row, 辰 and 酉
        return {"   ", "   ", " 　", "　"};
    }
}

// Appends the chart to one string; no piece is built on its own, which keeps a chart to a few
// microseconds.
class Renderer {
public:
    // 33 lines of 90 bytes plus CRLF each is 33 × 92 bytes, so the whole chart fits without the
    // string reallocating.
    explicit Renderer(const ZiweiChart &chart) : c_(chart) { out_.reserve(33 * 92); }

    std::string run() {
        // Sets the grid layout. The top row holds branches 6 to 9 from left to right and the
        // bottom row 3, 2, 1, 12. The left column holds 5 above 4, and the right column 10 above
        // 11.
        constexpr int top[4] = {6, 7, 8, 9}, bottom[4] = {3, 2, 1, 12};
        // These static strings are built once per process. Ten ideographic spaces make 20 columns,
        // the inner width of one box.
        static const std::string blankBox = repeat(kIdeographicSpace, 10);
        // One vertical bar plus four blank boxes, each followed by a bar, gives 2 + 4 × 22 = 90
        // bytes.
        static const std::string blankRow = "│" + repeat((blankBox + "│").c_str(), 4);
        // The centre spans two boxes and the divider between them: 20 + 2 + 20 = 42 columns, which
        // is 21 ideographic spaces. spaces42 fills the same width in ASCII.
        static const std::string wideBlank = repeat(kIdeographicSpace, 21);
        static const std::string spaces42(42, ' ');
        static const std::string blank6 = repeat(kIdeographicSpace, 6), blank8 = repeat(kIdeographicSpace, 8),
                                 blank9 = repeat(kIdeographicSpace, 9);
        // 20 + 3 + 4 + 1 + 14 = 42 bytes, the full centre width.
        static const std::string middle3 =
            repeat(kIdeographicSpace, 10) + "   " + repeat(kIdeographicSpace, 2) + " " + repeat(kIdeographicSpace, 7);

        line("┌──────────┬──────────┬──────────┬──────────┐");
        // Top boxes get four star lines and bottom boxes five. Side boxes get four, and the lower
        // pair (branches 4 and 11) also gets a blank line, so each band fills the same number of
        // lines.
        for (int k = 1; k <= 4; ++k)
            row(top, [&](int b) { starLine(b, k); });
        line(blankRow);
        row(top, [&](int b) { nameLine(b); });
        row(top, [&](int b) { decadeLine(b); });
        line("├──────────┼──────────┴──────────┼──────────┤");

        side([&] { starLine(5, 1); }, [&] { out_ += wideBlank; }, [&] { starLine(10, 1); });
        side([&] { starLine(5, 2); },
             [&] {
                 // Each centre piece must be 42 bytes. Here 12 bytes of caption, plus four pillars
                 // of four bytes and a space each (20), plus 10 spaces, gives 42 when every pillar
                 // name is four bytes.
                 out_ += "      四柱  ";
                 for (int i = 0; i < 4; ++i) {
                     out_ += pillarName(c_.pillars[i]);
                     out_ += ' ';
                 }
                 out_.append(10, ' ');
             },
             [&] { starLine(10, 2); });
        side([&] { starLine(5, 3); }, [&] { out_ += middle3; }, [&] { starLine(10, 3); });
        side([&] { starLine(5, 4); },
             [&] {
                 char solar[48];
                 // The date string "YYYY-MM-DD HH:MM" is 16 bytes; with the 12-byte caption and 14
                 // spaces it fills 42.
                 std::snprintf(solar, sizeof solar, "%d-%02d-%02d %02d:%02d", c_.year, c_.month, c_.day, c_.hour,
                               c_.minute);
                 out_ += "　　　阳历　";
                 out_ += solar;
                 out_.append(14, ' ');
             },
             [&] { starLine(10, 4); });
        side([&] { nameLine(5); }, [&] { out_ += spaces42; }, [&] { nameLine(10); });
        side([&] { decadeLine(5); },
             [&] {
                 out_ += "　　　阴历　";
                 out_ += stemText(c_.yearStem);
                 out_ += branchText(c_.yearBranch);
                 out_ += "年";
                 // The leap mark adds two bytes, so the leap branch at 199 drops the two trailing
                 // spaces. Both paths reach 30 bytes before the 12-byte blank6: for example 12 + 4
                 // + 2 + 2 + 2 + 2 + 4 + 2 + 12 = 42 for a leap month.
                 if (c_.leap)
                     out_ += "闰";
                 out_ += kMonthWords[(c_.lunarMonth + 11) % 12];
                 out_ += "月";
                 out_ += c_.lunarDay >= 1 && c_.lunarDay <= 30 ? dayWord(c_.lunarDay) : "  ";
                 out_ += c_.leap ? "日" : "日  ";
                 out_ += blank6;
             },
             [&] { decadeLine(10); });
        line("├──────────┤" + wideBlank + "├──────────┤");

        side([&] { starLine(4, 1); },
             [&] {
                 out_ += "　　　";
                 // An odd year stem counts as 阳 and an even one as 阴.
                 out_ += c_.yearStem % 2 == 1 ? "阳" : "阴";
                 out_ += c_.female ? "女" : "男";
                 out_ += "　";
                 out_ += c_.bureauText;
                 out_ += blank8;
             },
             [&] { starLine(11, 1); });
        side([&] { starLine(4, 2); }, [&] { out_ += spaces42; }, [&] { starLine(11, 2); });
        side([&] { starLine(4, 3); },
             [&] {
                 out_ += "      命主  ";
                 out_ += c_.mingZhu;
                 out_ += "  身主  ";
                 out_ += c_.shenZhu;
                 out_.append(10, ' ');
             },
             [&] { starLine(11, 3); });
        side([&] { starLine(4, 4); }, [&] { out_ += spaces42; }, [&] { starLine(11, 4); });
        side([&] { out_ += blankBox; },
             [&] {
                 out_ += "　　　正空在";
                 out_ += branchText(c_.zhengKong);
                 out_ += "　傍空在";
                 out_ += branchText(c_.pangKong);
                 out_ += blank9;
             },
             [&] { out_ += blankBox; });
        side([&] { nameLine(4); }, [&] { out_ += wideBlank; }, [&] { nameLine(11); });
        side([&] { decadeLine(4); },
             [&] {
                 // 13 + 16 + 13 = 42 bytes.
                 out_.append(13, ' ');
                 out_ += "紫微斗数排盘参考";
                 out_.append(13, ' ');
             },
             [&] { decadeLine(11); });
        line("├──────────┼──────────┬──────────┼──────────┤");

        for (int k = 1; k <= 5; ++k)
            row(bottom, [&](int b) { starLine(b, k); });
        line(blankRow);
        row(bottom, [&](int b) { nameLine(b); });
        row(bottom, [&](int b) { decadeLine(b); });
        line("└──────────┴──────────┴──────────┴──────────┘");
        // Moving out_ leaves the buffer empty, so a Renderer produces its chart from one call to
        // run.
        return std::move(out_);
    }

private:
    // Every line ends in CRLF, which is why each line costs 92 bytes.
    void line(const std::string &s) {
        out_ += s;
        out_ += "\r\n";
    }

    template <class F> void row(const int (&branches)[4], F box) {
        out_ += "│";
        for (int b : branches) {
            box(b);
            out_ += "│";
        }
        out_ += "\r\n";
    }

    template <class L, class C, class R> void side(L left, C centre, R right) {
        out_ += "│";
        left();
        out_ += "│";
        centre();
        out_ += "│";
        right();
        out_ += "│\r\n";
    }

    // Takes the final double-byte character of s. For a six-byte label it reads bytes 4 and 5; a
    // string shorter than two bytes makes two() pad with spaces.
    void lastTwo(const std::string &s) { two(s, s.size() < 2 ? s.size() : s.size() - 2); }

    // Each slot always takes two columns: two bytes of text if they exist at that offset,
    // otherwise two ASCII spaces.
    void two(const std::string &s, size_t at) {
        if (at + 2 <= s.size())
            out_.append(s, at, 2);
        else
            out_ += "  ";
    }

    // The k-th character of each of the first ten labels: the labels read downwards.
    void starLine(int branch, int k) {
        // Line k reads bytes 2(k−1) and 2(k−1)+1 of each label, so k = 3 takes the third
        // character. Labels past kStarsShown are not drawn, and missing ones leave blank slots.
        const auto &stars = c_.palaces[branch].stars;
        const size_t at = static_cast<size_t>(2 * (k - 1));
        for (size_t i = 0; i < static_cast<size_t>(kStarsShown); ++i) {
            if (i < stars.size())
                two(stars[i], at);
            else
                out_ += "  ";
        }
    }

    // Builds one box-wide line from, in order: first character of boshi, first character of
    // suiqian, filler, palace name, filler, first character of changsheng, and the palace stem.
    // decadeLine mirrors it with last characters, the decade and the branch.
    void nameLine(int branch) {
        const ZiweiPalace &p = c_.palaces[branch];
        const Fillers f = fillersOf(branch);
        two(p.boshi, 0);
        two(p.suiqian, 0);
        out_ += f.a;
        out_ += p.name;
        out_ += f.b;
        two(p.changsheng, 0);
        out_ += stemText(p.stem);
    }

    void decadeLine(int branch) {
        const ZiweiPalace &p = c_.palaces[branch];
        const Fillers f = fillersOf(branch);
        lastTwo(p.boshi);
        lastTwo(p.suiqian);
        out_ += f.c;
        out_ += p.decade;
        out_ += f.d;
        lastTwo(p.changsheng);
        out_ += branchText(branch);
    }

    // This is a reference, so the chart must outlive the Renderer; renderZiweiChart keeps both
    // within one expression.
    const ZiweiChart &c_;
    std::string out_;
};

} // namespace

std::string renderZiweiChart(const ZiweiChart &chart) {
    return Renderer(chart).run();
}

} // namespace divuza::ziwei
