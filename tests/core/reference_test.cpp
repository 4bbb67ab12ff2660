// The reference tables as shipped (N81, SC, 姓氏起源, 诗词, 字典) and their look-ups.
#include "app/embedded_assets.h"
#include "app/packed_data.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "db/schema.h"
#include "numerology/characters.h"
#include "numerology/luck.h"
#include "numerology/pools.h"
#include "profile/name_profile.h"
#include "test_dir.h"
#include "text/gbk.h"
#include "tools/dictionary.h"
#include "tools/nowomen.h"
#include "tools/poem_query.h"
#include "tools/surname_origin.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace divuza;
using divuza::testing::TestDir;
namespace fs = std::filesystem;

using divuza::testing::readFile;

namespace {

// The shipped database, unpacked once into a folder of its own.
class Shipped : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TestDir;
        file_ = *dir_ / "newdata.dll";
        const std::string bytes = app::unpack(app::packedDatabase());
        std::ofstream(file_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        db_ = db::Database::open(file_);
        ASSERT_TRUE(db_);
    }
    db::Database &db() { return *db_; }

    static inline TestDir *dir_ = nullptr;
    static inline fs::path file_;
    std::optional<db::Database> db_;
};

bool startsWith(const std::string &s, const std::string &prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST_F(Shipped, N81HasEightyOneNumbersWithTheirClassAndTexts) {
    const auto rows = db().query("SELECT num, yy, jx, \"as\", content FROM N81");
    ASSERT_EQ(rows.size(), 81u);
    std::set<int> numbers;
    for (const auto &r : rows) {
        const int n = std::stoi(r.text(0));
        numbers.insert(n);
        EXPECT_EQ(r.text(2), numerology::gridLuck(n)) << n;
        EXPECT_TRUE(startsWith(r.text(1), "（")) << n; // （题名）verse
        EXPECT_FALSE(r.text(3).empty()) << n;
        EXPECT_FALSE(r.text(4).empty()) << n;
    }
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 81);
    // Headwords as the nickname verdicts have them, including the shared one of 35 and 36.
    struct Case {
        const char *num, *headword;
    };
    const Case cases[] = {{"1", "（太极之数）"},  {"21", "（明月中天）"}, {"35", "（波澜重叠）"},
                          {"36", "（波澜重叠）"}, {"53", "（三才之数）"}, {"81", "（万物回春）"}};
    for (const auto &c : cases)
        EXPECT_TRUE(startsWith(db().queryOne("SELECT yy FROM N81 WHERE num = ?", {c.num})->text(0), c.headword))
            << c.num;
}

TEST_F(Shipped, ScHasAllConfigurationsWithEffectClassesByTheRule) {
    const auto rows = db().query("SELECT * FROM SC");
    ASSERT_EQ(rows.size(), 125u);
    std::set<std::string> titles;
    const std::set<std::string> classes{"吉", "平", "凶"};
    for (const auto &r : rows) {
        titles.insert(r.text(0));
        EXPECT_EQ(r.text(0).size(), 6u);
        for (size_t column : {1u, 3u, 4u, 6u, 8u, 10u})
            EXPECT_FALSE(r.text(column).empty()) << "column " << column;
        for (size_t column : {5u, 7u, 9u})
            EXPECT_TRUE(classes.count(r.text(column))) << r.text(0);
    }
    EXPECT_EQ(titles.size(), 125u);
    // jx1 (人格 with 地格), jx2 (人格 with 天格), jx3 (how many of the two pairs 克); a 凶 configuration
    // without a restraint grades no effect above 平.
    struct Case {
        const char *title, *jx1, *jx2, *jx3;
    };
    const Case cases[] = {
        {"土木木", "吉", "平", "平"}, // 比和 below, 人克天 above
        {"金土金", "吉", "吉", "吉"}, // 人生地, 人生天
        {"火土金", "平", "平", "平"}, // 天生人, 人生地, yet not a favourable configuration: no effect above 平
        {"金木土", "平", "凶", "凶"}, // 天克人, 人克地
        {"水木水", "平", "平", "平"}, // 水生木 on both sides, yet not favourable
        {"木土木", "凶", "凶", "凶"}, // 木克土 from both sides
    };
    for (const auto &c : cases) {
        const auto r = db().queryOne("SELECT jx1, jx2, jx3 FROM SC WHERE title = ?", {c.title});
        ASSERT_TRUE(r) << c.title;
        EXPECT_EQ(r->text(0), c.jx1) << c.title;
        EXPECT_EQ(r->text(1), c.jx2) << c.title;
        EXPECT_EQ(r->text(2), c.jx3) << c.title;
    }
}

TEST_F(Shipped, SurnameOriginFindsTheRowWithSpacesRemovedAndNothingForMadeUpNames) {
    const std::string zhao = tools::lookupSurnameOrigin(db(), " 赵 ");
    EXPECT_TRUE(startsWith(zhao, "<font color=red size=6><b>赵</b></font><br><b>姓氏起源：</b><br>　　")) << zhao;
    EXPECT_EQ(app::surnameOriginText(), zhao);
    EXPECT_NE(tools::lookupSurnameOrigin(db(), "欧 阳").find("<b>欧阳</b>"), std::string::npos);
    EXPECT_EQ(tools::lookupSurnameOrigin(db(), "某某"), "");
    EXPECT_EQ(app::surnameOriginText(), "");
    EXPECT_EQ(tools::lookupSurnameOrigin(db(), "赵' OR '1'='1"), "");

    // 百家姓 order, every row with a text.
    const auto rows = db().query("SELECT \"姓氏\", \"内容\" FROM \"姓氏起源\" ORDER BY \"ID\"");
    ASSERT_GE(rows.size(), 500u);
    EXPECT_EQ(rows[0].text(0), "赵");
    EXPECT_EQ(rows[3].text(0), "李");
    for (const auto &r : rows)
        EXPECT_NE(app::unpack(r.bytes(1)).find("姓氏起源："), std::string::npos) << r.text(0);
}

TEST_F(Shipped, PreloadThreadLoadsTheOriginUnderTheProgramLock) {
    tools::lookupSurnameOrigin(db(), "某某");
    {
        // While a worker holds the lock the preload waits; the window thread is never blocked.
        std::unique_lock<std::mutex> held(app::programLock());
        tools::startSurnameOriginPreload(file_, "李");
        EXPECT_EQ(tools::lookupSurnameOrigin(db(), "某某"), ""); // window-thread look-up, no lock
    }
    tools::waitForSurnameOriginPreload();
    EXPECT_NE(app::surnameOriginText().find("<b>李</b>"), std::string::npos);
}

TEST(PercentEncode, KeepsTheSafeBytesAndEncodesTheRest) {
    struct Case {
        const char *in, *out;
    };
    const Case cases[] = {
        {"汉", "%E6%B1%89"}, {"a-b.c_d", "a-b.c_d"},
        {"a b", "a%20b"},    {"", ""},
        {"*,/@", "*,/@"},    {"+:?[^`{~", "%2B%3A%3F%5B%5E%60%7B%7E"},
        {"Az09", "Az09"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tools::percentEncodeUtf8(c.in), c.out) << c.in;
}

TEST_F(Shipped, DictionaryPageIsWrittenToTheTemporaryFolder) {
    TestDir dir;
    EXPECT_EQ(tools::lookupCharacter(db(), "  "), fs::path()); // nothing to look up, nothing written
    const fs::path page = tools::lookupCharacter(db(), " 轩 ", dir / "page.htm");
    EXPECT_EQ(page, dir / "page.htm");
    const std::string html = readFile(page);
    EXPECT_TRUE(startsWith(html, "<html>"));
    EXPECT_NE(html.find("轩"), std::string::npos);
    // The default path is "temp单字.htm" in the temporary folder.
    EXPECT_EQ(tools::dictionaryPagePath().parent_path(), app::temporaryFolder());
    // Not in the table: a page that says so, never an empty one.
    const std::string missing = tools::dictionaryPage(db(), "a");
    EXPECT_NE(missing.find("没有收录"), std::string::npos);
}

TEST_F(Shipped, EveryDictionaryRowHasAPageAndEveryPoolCharacterAnExplanation) {
    EXPECT_EQ(db().queryOne("SELECT COUNT(*) FROM \"字典\" WHERE jijie IS NULL OR jijie = ''")->integer(0), 0);
    for (auto pool :
         {numerology::Pool::Boys, numerology::Pool::Girls, numerology::Pool::StarBoys, numerology::Pool::StarGirls})
        for (const auto &c : numerology::splitCharacters(numerology::characterPool(pool))) {
            const auto row = db().queryOne("SELECT jijie, xiangjie FROM \"字典\" WHERE zi = ?", {c});
            ASSERT_TRUE(row) << c;
            EXPECT_NE(row->text(0).find("拼音："), std::string::npos) << c;
            EXPECT_NE(row->text(1).find("详解："), std::string::npos) << c;
        }
    // 轩: readings, strokes, Kangxi strokes, traditional form, element and the English gloss.
    const std::string page = tools::dictionaryPage(db(), "轩");
    for (const char *fact : {"拼音：xuān", "康熙笔画：10", "繁体：軒", "五行：土", "carriage", "通用规范汉字表：一级"})
        EXPECT_NE(page.find(fact), std::string::npos) << fact;
    // A character without an explanation of its own: jijie, CR LF, an empty xiangjie.
    TestDir dir;
    const std::string rare = readFile(tools::lookupCharacter(db(), "卝", dir / "rare.htm"));
    EXPECT_TRUE(startsWith(rare, "<html><font size=5><b>卝</b>"));
    EXPECT_EQ(rare.substr(rare.size() - 9), "\r\n</html>");
}

TEST_F(Shipped, PoemTableCoversTheDynastiesOfThePoetryWindow) {
    const std::set<std::string> known{"先秦", "汉", "魏晋", "南北朝", "隋", "唐",     "宋",
                                      "元",   "辽", "金",   "明",     "清", "现当代", "不详"};
    const auto rows = db().query("SELECT \"朝代\", COUNT(*) FROM \"诗词\" GROUP BY \"朝代\"");
    int64_t total = 0;
    for (const auto &r : rows) {
        EXPECT_TRUE(known.count(r.text(0))) << r.text(0);
        total += r.integer(1);
    }
    EXPECT_GT(total, 13800);
    // 诗经 and 楚辞 under 先秦, 曹操 under 魏晋, 纳兰性德 under 清; a verse ends its lines with punctuation.
    struct Case {
        const char *poet, *dynasty;
    };
    for (const Case &c : {Case{"屈原", "先秦"}, Case{"曹操", "魏晋"}, Case{"纳兰性德", "清"}, Case{"李白", "唐"},
                          Case{"苏轼", "宋"}, Case{"关汉卿", "元"}}) {
        const auto poets = tools::poetsOf(db(), c.dynasty);
        EXPECT_NE(std::find(poets.begin(), poets.end(), c.poet), poets.end()) << c.poet;
    }
    const auto poem = tools::poemOf(db(), "李白", "静夜思");
    ASSERT_TRUE(poem);
    EXPECT_EQ(poem->dynasty, "唐");
    EXPECT_NE(poem->verse.find("，"), std::string::npos);
    EXPECT_NE(poem->verse.find("\r\n"), std::string::npos);

    // The 五代 ci come last under 唐, from their own books; 鸂鶒 stays in GBK rather than the poem being dropped.
    struct Ci {
        const char *poet, *title, *book, *verse;
    };
    for (const Ci &c : {Ci{"李煜", "虞美人·春花秋月何时了", "南唐二主词", "春花秋月何时了"},
                        Ci{"李璟", "摊破浣溪沙·菡萏香销翠叶残", "南唐二主词", "菡萏香销翠叶残"},
                        Ci{"韦庄", "浣溪沙·清晓妆成寒食天", "花间集", "清晓妆成寒食天"},
                        Ci{"尹鹗", "临江仙·一番荷芰生池沼", "花间集", "一番荷芰生池沼"},
                        Ci{"温庭筠", "菩萨蛮·翠翘金缕双鸂鶒", "花间集", "双鸂鶒"}}) {
        const auto ci = tools::poemOf(db(), c.poet, c.title);
        ASSERT_TRUE(ci) << c.title;
        EXPECT_EQ(ci->dynasty, "唐");
        EXPECT_NE(ci->verse.find(c.verse), std::string::npos) << c.title;
        const auto book = db().queryOne("SELECT b.\"书名\" FROM \"诗词\" p JOIN \"诗集\" b ON b.\"ID\" = p.\"ID\" "
                                        "WHERE p.\"诗人\" = ? AND p.\"诗名\" = ?",
                                        {c.poet, c.title});
        ASSERT_TRUE(book) << c.title;
        EXPECT_EQ(book->text(0), c.book);
    }
}

TEST(PoemQuery, QuotesAndWildcardsInNamesMatchThemselves) {
    TestDir dir;
    auto db = db::Database::open(dir / "p.db");
    ASSERT_TRUE(db && db::createSchema(*db));
    struct Row {
        const char *dynasty, *poet, *title;
    };
    const Row rows[] = {{"唐", "O'Neil", "It's 50%"}, {"唐", "李白", "静夜思"}, {"宋", "无名氏", "静夜思"}};
    for (const auto &r : rows)
        ASSERT_TRUE(
            db->exec("INSERT INTO \"诗词\" VALUES (1, ?, ?, ?, '床前明月光，\r\n')", {r.dynasty, r.poet, r.title}));

    EXPECT_EQ(tools::titlesOf(*db, "O'Neil"), std::vector<std::string>{"It's 50%"});
    ASSERT_TRUE(tools::poemOf(*db, "O'Neil", "It's 50%"));
    EXPECT_FALSE(tools::poemOf(*db, "x'y", "a'b"));
    EXPECT_TRUE(tools::titlesOf(*db, "'; DROP TABLE 诗词; --").empty());
    EXPECT_TRUE(tools::titlesOf(*db, "%").empty()); // a literal %, not a wildcard
    // The same title by two poets: the poet decides.
    EXPECT_EQ(tools::poemOf(*db, "无名氏", "静夜思")->dynasty, "宋");
    EXPECT_EQ(tools::poemOf(*db, "李白", "静夜思")->dynasty, "唐");
    // Dynasty: exact first, then contained.
    EXPECT_EQ(tools::poetsOf(*db, "唐"), (std::vector<std::string>{"O'Neil", "李白"}));
    EXPECT_EQ(tools::poetsOf(*db, "全部").size(), 3u);
}

TEST(SurnameOriginPage, FirstStartWritesItOnceFromTheTable) {
    TestDir dir;
    const app::DataRoots roots{dir / "d", dir / "c"};
    const auto start = app::firstStart(dir / "program", roots, app::packedDatabase());
    const fs::path page = start.dataFolder / tools::surnameOriginPageName();
    const std::string html = readFile(page);
    EXPECT_NE(html.find("charset=gb2312"), std::string::npos);
    EXPECT_NE(html.find("<title>姓氏起源</title>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#s1\">赵</a>"), std::string::npos);
    EXPECT_NE(html.find("<a name=\"s1\"></a><font color=red size=6><b>赵</b>"), std::string::npos);
    // An existing page is left as it is, unless the reference tables are refreshed.
    std::ofstream(page, std::ios::trunc) << "mine";
    app::firstStart(dir / "program", roots, app::packedDatabase());
    EXPECT_EQ(readFile(page), "mine");
    {
        auto db = db::Database::open(start.databaseFile);
        ASSERT_TRUE(db && db::setDataVersion(*db, db::kShippedDataVersion - 1));
    }
    EXPECT_EQ(app::firstStart(dir / "program", roots, app::packedDatabase()).database, app::DatabaseState::Refreshed);
    EXPECT_EQ(readFile(page), html);
}

TEST(NoWomenPage, BeginsWithTheTwoSentencesAndIsPlainText) {
    TestDir dir;
    const fs::path file = tools::writeNoWomenPage(dir.path());
    const std::string text = readFile(file);
    EXPECT_EQ(file.filename(), "nowomen.htm");
    EXPECT_TRUE(startsWith(
        text, "关于女性不宜数理:\r\n姓名中的数理：21、23、26、28、29、33、39，是工作好、有官运、领导才能强的数理，"
              "对工作和事业有帮助，因此我们取名中常选用有这些数理的姓名，这是有一定道理的。\r\n"));
    EXPECT_EQ(text.find('<'), std::string::npos);
    size_t paragraphs = 0;
    for (size_t at = text.find("\r\n　　"); at != std::string::npos; at = text.find("\r\n　　", at + 1))
        ++paragraphs;
    EXPECT_EQ(paragraphs, 3u);
}

// A name's verse source is the same whether the first lookups of a process scan the poems or the
// later ones read the index built after them: the first line in poem order holding both characters
// side by side, nothing for a pair only split by punctuation or never met.
TEST_F(Shipped, VerseSourceIsTheSameScannedOrIndexed) {
    const char *const names[] = {"浩然", "明月", "清风", "思远", "子轩", "致远", "春风", "长安", "梓涵", "秋水",
                                 "白云", "青山", "流水", "天涯", "故人", "明轩", "一诺", "江南", "落日", "归来"};
    std::vector<std::optional<profile::VerseSource>> first;
    for (const char *n : names)
        first.push_back(profile::verseSourceOf(db(), n)); // the first sixteen are scanned
    for (size_t i = 0; i < std::size(names); ++i) {
        const auto again = profile::verseSourceOf(db(), names[i]);
        ASSERT_EQ(first[i].has_value(), again.has_value()) << text::gbkToUtf8(names[i]);
        if (again) {
            EXPECT_EQ(first[i]->line, again->line) << text::gbkToUtf8(names[i]);
            EXPECT_EQ(first[i]->title, again->title) << text::gbkToUtf8(names[i]);
            EXPECT_NE(again->line.find(names[i]), std::string::npos) << text::gbkToUtf8(again->line);
        }
    }
    EXPECT_TRUE(first[0] && first[0]->line == "浩然离故关");
    EXPECT_FALSE(profile::verseSourceOf(db(), "梓涵"));
}
