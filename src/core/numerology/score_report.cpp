#include "numerology/score_report.h"

#include "app/files.h"
#include "text/gbk_text.h"

#include "app/baby_profile.h"
#include "db/database.h"
#include "numerology/characters.h"

namespace divuza::numerology {
namespace {

std::string removeBreaks(std::string s) {
    for (const char *tag : {"<BR>", "<br>", "<Br>", "<bR>"})
        for (size_t p; (p = s.find(tag)) != std::string::npos;)
            s.erase(p, 4);
    return s;
}

std::string number(const std::optional<int> &n) {
    return n ? std::to_string(*n) : std::string();
}

/// The reading of each character: the list reading of the whole name (surname readings included),
/// cut into syllables when it has one per character, else each character's first reading.
std::vector<std::string> characterReadings(std::string_view fullName, std::string_view surname,
                                           const std::vector<CharacterPiece> &pieces) {
    std::vector<std::string> syllables;
    const std::string all = namePinyin(fullName, surname);
    size_t start = 0;
    while (start < all.size()) {
        const size_t space = all.find(' ', start);
        const size_t end = space == std::string::npos ? all.size() : space;
        if (end > start)
            syllables.push_back(all.substr(start, end - start) + " ");
        start = end + 1;
    }
    if (syllables.size() != pieces.size()) {
        syllables.clear();
        for (const auto &p : pieces)
            syllables.push_back(pinyinOf(p));
    }
    return syllables;
}

const char *const kPageHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
    "<title>名字评分</title>\r\n"
    "<style type=\"text/css\">\r\n"
    "body { font-size: 14px; line-height: 170%; color: #333333; background-color: #ffffff; }\r\n"
    "td { font-size: 14px; }\r\n"
    ".tablebgcolor { width: 96%; background-color: #BBAC85; }\r\n"
    ".tdbgcolor { background-color: #FDFBF2; }\r\n"
    ".fontcolor1 { font-weight: bold; font-size: 18px; color: #000000; }\r\n"
    ".fontcolor3 { color: red; }\r\n"
    ".divh { height: 8px; font-size: 1px; line-height: 8px; }\r\n"
    ".sy { display: none; }\r\n"
    "</style>\r\n</head>\r\n<body>\r\n";

const char *const kTableOpen = "<table class=\"tablebgcolor\" width=\"96%\" align=\"center\" border=\"0\" "
                               "cellspacing=\"1\" cellpadding=\"8\" bgcolor=\"#BBAC85\">\r\n";
const char *const kCellOpen = "<td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" valign=\"top\">";
const char *const kSpacer = "<div class=\"divh\">&nbsp;</div>\r\n";

std::string grey(const std::string &text, const char *colour) {
    return std::string("<font color=\"") + colour + "\">" + text + "</font>";
}

/// The line under the readings: tone pattern, then every warning in red.
std::string qualityLine(const quality::NameQuality &q) {
    std::string tones;
    for (int t : q.tones)
        tones += (tones.empty() ? "" : " ") + std::to_string(t);
    std::string s = grey("平仄", "#ababab") + " " + q.pattern + "（声调 " + tones + "）";
    for (size_t i = 0; i < q.notes.size(); ++i)
        s += "<br>\r\n<font color=" + std::string(i + q.mildNotes < q.notes.size() ? "red" : "\"#808080\"") + ">" +
             q.notes[i] + "</font>";
    return s;
}

/// Items 2 and 3: the character table with the grid summary beside it.
std::string characterSection(const ScoreReportData &d) {
    std::string s = kTableOpen;
    s += "<tr>";
    s += kCellOpen;
    s += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"4\">\r\n<tr><td></td>";
    for (const char *title : {"繁体", "拼音", "康熙笔划", "字意五行"})
        s += "<td align=\"center\" nowrap style=\"white-space:nowrap\">" + grey(title, "#ababab") + "</td>";
    s += "</tr>\r\n";
    for (const CharacterRow &r : d.characters) {
        s += "<tr><td colspan=\"5\" class=\"divh\"></td></tr>\r\n";
        s += "<tr valign=\"middle\"><td align=\"center\"><font class=\"fontcolor1\">" + r.character + "</font></td>";
        s += "<td align=\"center\">" + grey(r.traditional, "#aaaaaa") + "</td>";
        s += "<td align=\"center\">" + grey(r.pinyin, "#aaaaaa") + "</td>";
        s += "<td align=\"center\">" + std::to_string(r.kangxi) + "</td>";
        s += "<td align=\"center\">" + r.element + "</td></tr>\r\n";
    }
    if (!d.characters.empty())
        s += "<tr><td colspan=\"5\" class=\"divh\"></td></tr>\r\n<tr><td colspan=\"5\">" + qualityLine(d.quality) +
             "</td></tr>\r\n";
    s += "</table>\r\n</td>\r\n";
    const auto grid = [](const char *name, const std::optional<int> &n) {
        return std::string(name) + "-&gt; " + number(n) + "(" + gridElement(n) + ")";
    };
    s += kCellOpen;
    s += grid("天格", d.grids.tian) + "<br>\r\n" + grid("人格", d.grids.ren) + "<br>\r\n" + grid("地格", d.grids.di);
    s += "</td>\r\n";
    s += kCellOpen;
    s += grid("外格", d.grids.wai) + "<br>\r\n" + grid("总格", d.grids.zong);
    s += "</td></tr>\r\n</table>\r\n";
    return s;
}

/// Item 5: the five grid blocks (the condensed page leaves out the long readings).
std::string gridBlocks(const ScoreReportData &d, bool withContent) {
    struct Block {
        const char *name;
        const std::optional<int> &number;
        const NumberReading &reading;
        const char *sentence;
    };
    const Block blocks[] = {
        {"天格", d.grids.tian, d.tian,
         "的解析：</font>天格数是先祖留传下来的，其数理对人影响不大。（由于姓是固定的，所以天格也是固定的，"
         "不论凶吉都无法改)"},
        {"人格", d.grids.ren, d.ren, "的解析：</font>人格数又称主运，是整个姓名的中心点，影响人的一生命运。"},
        {"地格", d.grids.di, d.di, "的解析：</font>地格数又称前运，影响人中年（36岁）以前的活动力。"},
        {"总格", d.grids.zong, d.zong, "的解析：</font>总格又称后运，影响人中年（36岁）以后的命运。"},
        {"外格", d.grids.wai, d.wai, "的解析：</font>外格又称变格，影响人的社交能力、智慧等，其数理不用重点去看。"},
    };
    std::string s;
    for (const Block &b : blocks) {
        s += kSpacer;
        s += kTableOpen;
        s += "<tr>";
        s += kCellOpen;
        s += std::string("<font class=\"fontcolor1\">") + b.name + number(b.number) + b.sentence + "<br>\r\n";
        s += b.reading.yy + "（<font color=red>" + b.reading.jx + "</font>）<br>\r\n";
        s += b.reading.as + "\r\n";
        if (withContent)
            s += "<br>\r\n" + b.reading.content + "\r\n";
        s += "</td></tr>\r\n</table>\r\n";
    }
    return s;
}

std::string threeTalentBlock(const ScoreReportData &d) {
    const ThreeTalentRow &sc = d.threeTalent;
    std::string s = kSpacer;
    s += kTableOpen;
    s += "<tr>";
    s += kCellOpen;
    s += "<font class=\"fontcolor1\">对三才数理的影响：</font><br>\r\n";
    s += "您的姓名三才配置为：" + d.configuration + "。它具有如下数理诱导力，据此会对人生产生一定的影响。<br>\r\n";
    s += sc.yy + "（<font color=red>" + sc.jx + "</font>）<br>\r\n";
    s += sc.content + "\r\n";
    s += "<table width=\"100%\" border=\"0\" cellspacing=\"1\" cellpadding=\"5\" bgcolor=\"#BBAC85\">\r\n";
    const std::pair<const char *, std::string> rows[] = {
        {"对基础运的影响", sc.jcy + "（<font color=red>" + sc.jx1 + "</font>）"},
        {"对成功运的影响", sc.cgy + "（<font color=red>" + sc.jx2 + "</font>）"},
        {"对人际关系的影响", sc.rjgx + "（<font color=red>" + sc.jx3 + "</font>）"},
        {"对性格的影响", sc.xg},
    };
    for (const auto &[title, text] : rows)
        s += std::string("<tr><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" width=\"18%\" nowrap><b>") + title +
             "</b></td><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\">" + text + "</td></tr>\r\n";
    s += "</table>\r\n</td></tr>\r\n</table>\r\n";
    return s;
}

std::string hintsTable(const ScoreReportData &d) {
    std::string s = kSpacer;
    s += kTableOpen;
    const std::tuple<const char *, const std::optional<int> &, const NumberReading &> rows[] = {
        {"人格", d.grids.ren, d.ren},
        {"地格", d.grids.di, d.di},
        {"总格", d.grids.zong, d.zong},
        {"外格", d.grids.wai, d.wai}};
    for (const auto &[name, n, reading] : rows)
        s += std::string("<tr><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" width=\"22%\" nowrap><b>") + name +
             number(n) + "有以下数理暗示</b></td><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\">" + reading.as +
             "</td></tr>\r\n";
    s += "</table>\r\n";
    return s;
}

std::string scoreText(const ScoreReportData &d) {
    return number(d.score);
}

/// The row under the score: every deduction, and the quality notes beside it.
std::string deductionRow(const ScoreReportData &d) {
    std::string line;
    for (const char c : d.deductions)
        line += c == '-' ? std::string("&minus;") : std::string(1, c);
    std::string s = "<tr><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" colspan=\"2\" style=\"font-size: 12px;\">" +
                    grey("评分扣分", "#808080") + "：" + line;
    for (size_t i = 0; i < d.quality.notes.size(); ++i)
        s += "<br>\r\n<font color=" +
             std::string(i + d.quality.mildNotes < d.quality.notes.size() ? "red" : "\"#808080\"") + ">" +
             d.quality.notes[i] + "</font>";
    return s + "</td></tr>\r\n";
}

std::string verdictFor(const ScoreReportData &d) {
    return verdictOf(d.score.value_or(0));
}

/// The block "名字寓意": its sex lean and popularity, whether its characters pair, each character's 字义 and
/// 寓意, the name's line and verse.
std::string meaningBlock(const ScoreReportData &d) {
    const profile::NameProfile &p = d.profile;
    std::string s = kSpacer;
    s += kTableOpen;
    s += "<tr>";
    s += kCellOpen;
    s += "<font class=\"fontcolor1\">名字寓意</font>　" + grey(profile::sexLeanName(p.lean), "#808080");
    if (p.popular)
        s += "　<font color=\"#c06000\">" + profile::popularityText(*p.popular) + "</font>";
    s += "<br>\r\n";
    if (!p.givenName.empty())
        s += grey("搭配：", "#808080") + grey(quality::pairingText(p.pairing), p.pairing.smooth ? "#2e7d32" : "red") +
             "<br>\r\n";
    for (const auto &m : p.meanings) {
        s += "<b>" + m.character + "</b>　" + m.sense;
        if (!m.meaning.empty())
            s += "<br>\r\n　　" + m.meaning;
        s += "<br>\r\n";
    }
    if (!p.meaningLine.empty())
        s += grey("合起来：", "#808080") + p.meaningLine + "<br>\r\n";
    if (p.source)
        s += grey("出处：", "#808080") + profile::verseSourceText(*p.source) + "<br>\r\n";
    s += "</td></tr>\r\n</table>\r\n";
    return s;
}

const char *const kNote =
    "<table width=\"96%\" align=\"center\" border=\"0\" cellspacing=\"0\" cellpadding=\"6\"><tr>"
    "<td style=\"font-size: 12px; color: #808080;\">"
    "说明：五格剖象法所用字的笔划以《康熙字典》为准,不能按简体字的笔画数去计算。"
    "偏旁部首按其本字计算，如“氵”按“水”计四画，“扌”按“手”计四画，“艹”按“艸”计六画。"
    "五格、三才与八十一数理是传统的姓名学说法，取名时还应兼顾字义、读音与字形。"
    "本方法测命理只供参考,切勿影响生活!"
    "<span class=\"sy\">本页由朗禾取名软件生成，数理解说取自软件所附的八十一数理与三才配置资料。</span>"
    "</td></tr></table>\r\n";

} // namespace

NumberReading lookupNumberReading(db::Database &db, int n) {
    const auto row = db.queryOne("SELECT * FROM N81 WHERE num = ?", {std::to_string(n)});
    if (!row || row->size() < 5)
        return {};
    return {row->text(1), removeBreaks(row->text(2)), row->text(3), row->text(4)};
}

std::string verdictOf(int score) {
    if (score >= 90)
        return "你的名字取得非常棒，成功与惊喜将会伴随你的一生。但千万注意不要失去上进心。";
    if (score >= 80)
        return "你的名字取得不错，如果与命理搭配得当，相信它会助你一生顺利的，祝你好运！";
    if (score >= 70)
        return "你的名字可能不太理想，要想赢得成功，必须比别人付出更多的艰辛和汗水。如果有条件，改个名字也未尝不可。";
    if (score >= 60)
        return "你的名字可能不太好，如果可能的话，不妨尝试改变一下，也许会有事半功倍之效。";
    return "你的名字可能不是很好。强烈建议你换个名字试试，也许人生会因此而改变的。";
}

std::optional<ScoreReportData> collectScoreReport(db::Database *db, std::string_view fullName, std::string_view surname,
                                                  std::string surnameOrigin) {
    ScoreReportData d;
    d.fullName = text::withoutSpaces(fullName);
    d.surname = text::withoutSpaces(surname);
    if (d.fullName.size() < 4)
        return std::nullopt;
    d.surnameOrigin = std::move(surnameOrigin);
    d.score = nameScoreValue(d.fullName, d.surname);
    d.grids = computeFiveGrids(d.fullName, d.surname);
    if (!d.grids.empty())
        d.configuration = threeTalentOf(d.grids);
    const size_t bytes = d.fullName.size();
    if (bytes == 4 || bytes == 6 || bytes == 8) {
        const auto pieces = splitCharacters(d.fullName);
        const auto readings = characterReadings(d.fullName, d.surname, pieces);
        for (size_t i = 0; i < pieces.size(); ++i)
            d.characters.push_back(
                {pieces[i], traditionalForm(pieces[i]), readings[i], kangxiStrokes(pieces[i]), elementOf(pieces[i])});
    }
    d.quality = quality::checkName(d.fullName, d.surname);
    d.deductions = scoreDeductions(d.fullName, d.surname);
    d.profile = profile::profileOf(d.fullName, d.surname, {}, db);
    if (db) {
        const auto read = [&](const std::optional<int> &n) {
            return n ? lookupNumberReading(*db, *n) : NumberReading{};
        };
        d.tian = read(d.grids.tian);
        d.ren = read(d.grids.ren);
        d.di = read(d.grids.di);
        d.wai = read(d.grids.wai);
        d.zong = read(d.grids.zong);
        if (!d.configuration.empty())
            d.threeTalent = lookupThreeTalent(*db, d.configuration);
    }
    return d;
}

std::string fullReportHtml(const ScoreReportData &d) {
    std::string s = kPageHead;
    s += characterSection(d);
    s += meaningBlock(d);
    s += kNote;
    s += gridBlocks(d, true);
    s += threeTalentBlock(d);
    s += hintsTable(d);
    s += kSpacer;
    s += "<table width=\"96%\" align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"8\" "
         "bordercolor=\"#dddddd\"><tr><td style=\"font-size: 12px; color: #808080;\">";
    s += d.surnameOrigin;
    s += "</td></tr></table>\r\n";
    s += kSpacer;
    s += kTableOpen;
    s += "<tr><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" width=\"70%\" valign=\"middle\">"
         "<font class=\"fontcolor1\">总评及建议：</font><br>\r\n";
    s += verdictFor(d);
    s += "</td><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" align=\"center\" valign=\"middle\">姓名五格评分：";
    s += "<span style=\"color: red; font-size: 24px; font-weight: bold;\">" + scoreText(d) + "</span> 分";
    s += "</td></tr>\r\n";
    s += deductionRow(d);
    s += "</table>\r\n";
    s += "</body>\r\n</html>\r\n";
    return s;
}

std::string condensedReportHtml(const ScoreReportData &d) {
    std::string s = kPageHead;
    s += characterSection(d);
    s += meaningBlock(d);
    s += kSpacer;
    s += kTableOpen;
    s += "<tr><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" width=\"70%\">";
    s += verdictFor(d);
    s += "</td><td class=\"tdbgcolor\" bgcolor=\"#FDFBF2\" align=\"center\">姓名五格评分：";
    s += "<span style=\"color: red; font-size: 24px; font-weight: bold;\">" + scoreText(d) + "</span>分";
    s += "</td></tr>\r\n";
    s += deductionRow(d);
    s += "</table>\r\n";
    s += gridBlocks(d, false);
    s += "</body>\r\n</html>\r\n";
    return s;
}

std::optional<ScoreReportData> buildScoreReport(db::Database *db, const std::filesystem::path &folder,
                                                std::string_view fullName, std::string_view surname,
                                                std::string surnameOrigin) {
    auto data = collectScoreReport(db, fullName, surname, std::move(surnameOrigin));
    if (!data)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Overwritten on every report; a failed write keeps the old page and is reported.
    data->pagesWritten = app::writeFileBytes(folder / kFullReportFile, fullReportHtml(*data)) &&
                         app::writeFileBytes(folder / kCondensedReportFile, condensedReportHtml(*data)) &&
                         app::writeFileBytes(folder / kSurnameOriginFile, data->surnameOrigin);
    return data;
}

} // namespace divuza::numerology
