#include "numerology/score_report.h"
#include "tools/nowomen.h"

#include "db/database.h"
#include "db/schema.h"
#include "numerology/grids.h"
#include "test_dir.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace divuza;
using namespace divuza::numerology;

using divuza::testing::readFile;

namespace {

size_t count(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

// A database whose N81 and SC rows carry markers naming their number or configuration.
class ScoreReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearThreeTalentCache();
        auto opened = db::Database::open(dir / "newdata.dll");
        ASSERT_TRUE(opened && db::createSchema(*opened));
        db.emplace(std::move(*opened));
        for (int n = 1; n <= 81; ++n) {
            const std::string s = std::to_string(n);
            db->exec("INSERT INTO N81 VALUES (?, ?, ?, ?, ?)",
                     {s, "yy" + s + "号", "<BR>jx" + s + "<BR>", "as" + s + "号", "content" + s + "号"});
        }
        // For 金土金 the configuration's class and the basic-luck class differ on purpose.
        db->exec("INSERT INTO SC VALUES ('金土金', 'SCyy', '平', 'SCcontent', 'JCY', '吉', 'CGY', '半吉', "
                 "'RJGX', '凶', 'XG')");
    }
    void TearDown() override { clearThreeTalentCache(); }

    divuza::testing::TestDir dir;
    std::optional<db::Database> db;
};

} // namespace

TEST(ScoreReport, VerdictBandsTakeTheHigherBandAtTheirBounds) {
    const struct Case {
        int score;
        const char *start;
    } cases[] = {
        {100, "你的名字取得非常棒"}, {90, "你的名字取得非常棒"},   {89, "你的名字取得不错"},
        {80, "你的名字取得不错"},    {79, "你的名字可能不太理想"}, {70, "你的名字可能不太理想"},
        {69, "你的名字可能不太好"},  {60, "你的名字可能不太好"},   {59, "你的名字可能不是很好"},
        {0, "你的名字可能不是很好"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(verdictOf(c.score).rfind(c.start, 0), 0u) << c.score;
}

TEST_F(ScoreReportTest, FullReportHoldsEveryItemInOrder) {
    const auto data = buildScoreReport(&*db, dir.path(), "李明轩", "李", "<p>李姓起源</p>");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->score, 100);
    ASSERT_EQ(data->characters.size(), 3u);
    EXPECT_EQ(data->characters[1].character, "明");
    EXPECT_EQ(data->characters[1].pinyin.back(), ' ');
    EXPECT_EQ(data->characters[2].traditional, "軒");
    EXPECT_EQ(data->characters[2].kangxi, 10);

    const std::string page = readFile(dir / kFullReportFile);
    EXPECT_NE(page.find("charset=gb2312"), std::string::npos);
    EXPECT_NE(page.find("<title>名字评分</title>"), std::string::npos);
    // Items in order: character table, summary, note, the grids 天 人 地 总 外 with their N81 rows,
    // three talents, hints, surname origin, verdict and score.
    const char *const order[] = {
        "康熙笔划",
        "天格-&gt; 8(金)",
        "外格-&gt; 11(木)",
        "说明：五格剖象法",
        "天格8的解析：",
        "yy8号（<font color=red>jx8</font>）",
        "content8号",
        "人格15的解析：",
        "地格18的解析：",
        "总格25的解析：",
        "外格11的解析：",
        "您的姓名三才配置为：金土金。",
        "SCyy（<font color=red>平</font>）",
        "对基础运的影响",
        "人格15有以下数理暗示",
        "as15号",
        "地格18有以下数理暗示",
        "总格25有以下数理暗示",
        "外格11有以下数理暗示",
        "<p>李姓起源</p>",
        "总评及建议：",
        "你的名字取得非常棒",
        "姓名五格评分：",
        ">100</span> 分",
    };
    size_t at = 0;
    for (const char *item : order) {
        const size_t found = page.find(item, at);
        ASSERT_NE(found, std::string::npos) << text::gbkToUtf8(item);
        at = found;
    }
    EXPECT_EQ(page.find("<BR>jx"), std::string::npos); // <BR> tags leave the class
    // The basic-luck row pairs jcy with jx1, not with the configuration's class.
    EXPECT_NE(page.find("JCY（<font color=red>吉</font>）"), std::string::npos);
    EXPECT_NE(page.find("CGY（<font color=red>半吉</font>）"), std::string::npos);
    EXPECT_NE(page.find("RJGX（<font color=red>凶</font>）"), std::string::npos);
    EXPECT_EQ(readFile(dir / kSurnameOriginFile), "<p>李姓起源</p>");
}

TEST_F(ScoreReportTest, CondensedReportHasNoLongReadingsAndNoNote) {
    ASSERT_TRUE(buildScoreReport(&*db, dir.path(), "李明轩", "李", ""));
    const std::string page = readFile(dir / kCondensedReportFile);
    for (const char *present : {"康熙笔划", "仄平平（声调 3 2 1）", "天格-&gt; 8(金)", "你的名字取得非常棒", ">100</span>分", "外格11的解析：",
                                "yy25号（<font color=red>jx25</font>）", "as11号"})
        EXPECT_NE(page.find(present), std::string::npos) << text::gbkToUtf8(present);
    for (const char *absent : {"content8号", "说明：", "对三才数理的影响", "有以下数理暗示"})
        EXPECT_EQ(page.find(absent), std::string::npos) << text::gbkToUtf8(absent);
}

TEST_F(ScoreReportTest, NameLengths) {
    const struct Case {
        const char *name, *surname;
        bool page;
        size_t rows;
        const char *summary;
    } cases[] = {
        {"李明", "李", true, 2, "外格-&gt; 2("},           // a two-character name has 外格 2
        {"欧阳娜娜", "欧阳", true, 4, "天格-&gt; 32(木)"}, // compound surname
        {"李明轩明轩", "李", true, 0, "天格-&gt; ()"},     // too long: empty grids, no rows
        {"李", "李", false, 0, ""},                        // too short: nothing written
        {" 李 ", "李", false, 0, ""},
    };
    for (const Case &c : cases) {
        divuza::testing::TestDir out;
        const auto data = buildScoreReport(&*db, out.path(), c.name, c.surname, "");
        EXPECT_EQ(data.has_value(), c.page) << text::gbkToUtf8(c.name);
        EXPECT_EQ(std::filesystem::exists(out / kFullReportFile), c.page);
        EXPECT_EQ(std::filesystem::exists(out / kCondensedReportFile), c.page);
        if (!c.page)
            continue;
        EXPECT_EQ(data->characters.size(), c.rows) << text::gbkToUtf8(c.name);
        const std::string page = readFile(out / kFullReportFile);
        EXPECT_NE(page.find(c.summary), std::string::npos) << text::gbkToUtf8(c.name);
        EXPECT_EQ(count(page, "<font class=\"fontcolor1\">" + std::string(c.name).substr(0, 2)), c.rows ? 1u : 0u);
    }
}

TEST_F(ScoreReportTest, QualityWarningsShowUnderTheReadings) {
    ASSERT_TRUE(buildScoreReport(&*db, dir.path(), "杜子腾", "杜", ""));
    const std::string page = readFile(dir / kFullReportFile);
    EXPECT_NE(page.find("<font color=red>谐音“肚子疼”，容易被取笑</font>"), std::string::npos);
}

TEST_F(ScoreReportTest, MissingRowsLeaveEmptyTextsAndPagesAreValidGbk) {
    db->exec("DELETE FROM N81");
    db->exec("DELETE FROM SC");
    clearThreeTalentCache();
    ASSERT_TRUE(buildScoreReport(&*db, dir.path(), "张伟", "张", ""));
    ASSERT_TRUE(buildScoreReport(nullptr, dir.path(), "李明轩", "李", "")); // no database at all
    divuza::tools::writeNoWomenPage(dir.path());
    for (const char *file : {kFullReportFile, kCondensedReportFile, "nowomen.htm"}) {
        const std::string bytes = readFile(dir / file);
        ASSERT_FALSE(bytes.empty()) << file;
        const std::string utf8 = text::gbkToUtf8(bytes);
        EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << file; // no U+FFFD
        EXPECT_EQ(text::utf8ToGbk(utf8), bytes) << file;
    }
    EXPECT_EQ(readFile(dir / "nowomen.htm").rfind("关于女性不宜数理:", 0), 0u);
    EXPECT_NE(readFile(dir / kFullReportFile).find("（<font color=red></font>）"), std::string::npos);
}
