// Poetry mode: verse lines, the pairing run, sources of pairs, the poem look-up, names from verse lines.
#include "generation/poetry.h"

#include "app/embedded_assets.h"
#include "app/packed_data.h"
#include "db/database.h"
#include "db/schema.h"
#include "numerology/characters.h"
#include "test_dir.h"
#include "tools/poem_query.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace divuza;
using namespace divuza::generation;
using divuza::testing::TestDir;

namespace {

using Lines = std::vector<std::string>;

int storedCount(db::Database &db) {
    return static_cast<int>(db.queryOne("SELECT COUNT(*) FROM 生成名字")->integer(0));
}

} // namespace

TEST(VerseLines, SplitRule) {
    const struct Case {
        const char *what, *verse;
        Lines lines;
    } cases[] = {
        {"every mark",
         "甲乙，丙丁,戊己.庚辛。壬癸？子丑?寅卯。",
         {"甲乙", "丙丁", "戊己", "庚辛", "壬癸", "子丑", "寅卯"}},
        {"lines joined by CR LF",
         "床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。",
         {"床前明月光", "疑是地上霜", "举头望明月", "低头思故乡"}},
        {"private-use character and spaces", "春\xAA\xBD眠 不觉 晓，处处闻啼鸟。", {"春眠不觉晓", "处处闻啼鸟"}},
        // A paragraph break becomes one line break; a third CR LF leaves one empty line.
        {"double line break", "一二，\r\n\r\n三四。", {"一二", "", "三四"}},
        // The last line is real when the poem ends without a listed mark.
        {"ends with an exclamation", "大风起兮云飞扬！威加海内兮归故乡！", {"大风起兮云飞扬！威加海内兮归故乡！"}},
        {"ends without a mark", "千山鸟飞绝，万径人踪灭", {"千山鸟飞绝", "万径人踪灭"}},
        {"empty", "", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verseLines(c.verse), c.lines) << c.what;

    // The grid keeps the Chinese characters of each line and no empty row.
    const auto grid = poemGrid("一二，\r\n\r\n三四！");
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0], (Lines{"一", "二"}));
    EXPECT_EQ(grid[1], (Lines{"三", "四"}));
}

TEST(PoetryRun, OrderedPairsWithRepeatsStoredOnceListedAgain) {
    TestDir dir;
    auto db = db::Database::open(dir / "p.db");
    ASSERT_TRUE(db && db::createSchema(*db));
    const auto names = combinationNames("李", combinationCharacters("山，水。山"));
    const Lines expected = {"李山山", "李山水", "李山山", "李水山", "李水水", "李水山", "李山山", "李山水", "李山山"};
    EXPECT_EQ(names, expected);
    for (int run = 0; run < 2; ++run) {
        Lines listed;
        std::atomic<bool> cancel{true}; // a run clears the flag it starts with
        const size_t done = runPoetryNames(&*db, "李", names, cancel, 4, [&](std::vector<NameCandidate> &&b, size_t) {
            for (const auto &c : b) {
                listed.push_back(c.fullName);
                EXPECT_EQ(c.mode, "诗词");
                EXPECT_GT(c.score, 0);
            }
        });
        EXPECT_EQ(done, 9u);
        EXPECT_EQ(listed, expected) << "run " << run;
        EXPECT_EQ(storedCount(*db), 4);
    }
}

TEST(PoetryRun, CancelStopsAfterTheCurrentName) {
    TestDir dir;
    auto db = db::Database::open(dir / "p.db");
    ASSERT_TRUE(db && db::createSchema(*db));
    std::atomic<bool> cancel{false};
    size_t handed = 0;
    const size_t done = runPoetryNames(&*db, "王", combinationNames("王", combinationCharacters("春江花月夜")), cancel,
                                       1, [&](std::vector<NameCandidate> &&b, size_t doneSoFar) {
                                           handed += b.size();
                                           if (doneSoFar == 3)
                                               cancel = true;
                                       });
    EXPECT_EQ(done, 3u);
    EXPECT_EQ(handed, 3u);
    EXPECT_EQ(storedCount(*db), 3); // the names done before the stop are committed
}

TEST(PoetryRun, SourcesOfPairs) {
    const VerseSource jingye{"李白", "静夜思", "床前明月光"}, jingye2{"李白", "静夜思", "举头望明月"},
        chunwang{"杜甫", "春望", "国破山河在"};
    // A repeated character keeps the poem it was ticked in; a typed one has none.
    const std::vector<CollectedCharacter> ticked = {{"明", jingye}, {"月", jingye}, {"山", chunwang}, {"明", jingye2}};
    const auto sources = matchSources({"明", "山", "明", "云"}, ticked);
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0], jingye);
    EXPECT_EQ(sources[1], chunwang);
    EXPECT_EQ(sources[2], jingye2);
    EXPECT_FALSE(sources[3]);

    EXPECT_EQ(pairSource(jingye, jingye), "李白《静夜思》 床前明月光");
    EXPECT_EQ(pairSource(jingye, jingye2), "李白《静夜思》 床前明月光／举头望明月");
    EXPECT_EQ(pairSource(jingye, chunwang), "李白《静夜思》 床前明月光；杜甫《春望》 国破山河在");
    EXPECT_EQ(pairSource(std::nullopt, chunwang), "杜甫《春望》 国破山河在");
    EXPECT_EQ(pairSource(std::nullopt, std::nullopt), "");
}

TEST(PoemQuery, TitleByItsBeginningWithThePoetAndQuotes) {
    TestDir dir;
    auto db = db::Database::open(dir / "p.db");
    ASSERT_TRUE(db && db::createSchema(*db));
    const struct {
        const char *poet, *title;
    } rows[] = {{"李白", "静夜思"}, {"李白", "静夜思（其二）"}, {"杜甫", "静夜"}, {"O'Neil", "It's late"}};
    for (const auto &r : rows)
        ASSERT_TRUE(db->exec("INSERT INTO 诗词 VALUES (1, '唐', ?, ?, '床前明月光，')", {r.poet, r.title}));
    const struct {
        const char *poet, *title, *foundPoet, *foundTitle;
    } cases[] = {
        {"李白", "静夜思", "李白", "静夜思"},
        {"李", "静夜思（", "李白", "静夜思（其二）"},
        {"杜甫", "静夜", "杜甫", "静夜"},
        {"O'Neil", "It's", "O'Neil", "It's late"},
        {"Neil", "It's late", "O'Neil", "It's late"},
        {"杜甫", "静夜思（", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const auto poem = tools::poemOf(*db, c.poet, c.title);
        if (!c.foundPoet) {
            EXPECT_FALSE(poem) << c.title;
            continue;
        }
        ASSERT_TRUE(poem) << c.title;
        EXPECT_EQ(poem->poet, c.foundPoet);
        EXPECT_EQ(poem->title, c.foundTitle);
    }
    EXPECT_EQ(tools::titlesOf(*db, "O'Neil"), Lines{"It's late"});
}

TEST(VerseNames, TwoCharactersInOrderFromTheirLine) {
    TestDir dir;
    const auto file = dir / "newdata.dll";
    const std::string bytes = app::unpack(app::packedDatabase());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto db = db::Database::open(file);
    ASSERT_TRUE(db);

    for (const char *collection : {"诗经", "楚辞", "唐诗", "宋词", "全部"}) {
        VerseNameOptions o;
        o.surname = "张";
        o.male = std::string(collection) != "楚辞";
        o.collection = *collectionFromText(collection);
        o.count = 12;
        o.seed = 5;
        o.excluded = [](std::string_view c) { return c == "之"; };
        const auto names = verseNames(*db, o);
        EXPECT_EQ(names.size(), 12u) << collection;
        std::set<std::string> given;
        for (const auto &n : names) {
            const auto chars = numerology::splitCharacters(n.line);
            ASSERT_LT(n.first, n.second);
            ASSERT_LT(n.second, chars.size());
            EXPECT_EQ(n.candidate.fullName, "张" + chars[n.first] + chars[n.second]) << n.line;
            EXPECT_GE(n.candidate.score, 85);
            EXPECT_EQ(n.candidate.mode, "诗词");
            EXPECT_EQ(n.candidate.fullName.find("之"), std::string::npos);
            EXPECT_TRUE(given.insert(n.candidate.fullName).second) << "given name twice";
            const auto poem = tools::poemOf(*db, n.poet, n.title);
            ASSERT_TRUE(poem);
            const auto lines = verseLines(poem->verse);
            EXPECT_NE(std::find(lines.begin(), lines.end(), n.line), lines.end());
            const std::string dynasty = std::string(collection) == "唐诗"   ? "唐"
                                        : std::string(collection) == "宋词" ? "宋"
                                        : std::string(collection) == "全部" ? poem->dynasty
                                                                            : "先秦";
            EXPECT_EQ(poem->dynasty, dynasty);
            if (std::string(collection) == "诗经") {
                EXPECT_EQ(n.poet, "佚名");
            } else if (std::string(collection) == "楚辞") {
                EXPECT_NE(n.poet, "佚名");
            }
        }
        if (o.collection != PoemCollection::Shijing)
            continue;
        // The same seed gives the same names.
        const auto again = verseNames(*db, o);
        ASSERT_EQ(again.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(again[i].candidate.fullName, names[i].candidate.fullName);
    }
    EXPECT_FALSE(collectionFromText("元曲"));
}

TEST(PoetryRun, PairsAreMadeAsTheRunGoes) {
    TestDir dir;
    auto db = db::Database::open(dir / "p.db");
    ASSERT_TRUE(db && db::createSchema(*db));
    const auto characters = combinationCharacters("山，水。山");
    Lines listed;
    std::atomic<bool> cancel{false};
    const PoetryRun run =
        runPoetryPairs(&*db, " 李", characters, cancel, 4, [&](std::vector<NameCandidate> &&b, size_t) {
            for (const auto &c : b)
                listed.push_back(c.fullName);
        });
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.done, 9u);
    EXPECT_EQ(listed, combinationNames("李", characters));
    EXPECT_EQ(storedCount(*db), 4);
}

// A database that refuses the names ends the run at once, says why and hands nothing it did not store.
TEST(PoetryRun, DatabaseFailuresEndTheRun) {
    struct Case {
        const char *label, *error;
        bool lockedByAnother;
        const char *schema;
    } cases[] = {
        {"locked", "数据库正被另一个程序写入，请稍后再试", true, nullptr},
        {"no such column", "保存名字失败: table 生成名字 has no column named 汉字拼音", false,
         "DROP TABLE 生成名字; CREATE TABLE 生成名字 (ID INTEGER PRIMARY KEY, 名字 TEXT, 姓氏 TEXT, 模式 TEXT);"},
    };
    for (const Case &c : cases) {
        TestDir dir;
        auto db = db::Database::open(dir / "p.db");
        ASSERT_TRUE(db && db::createSchema(*db));
        if (c.schema) {
            ASSERT_TRUE(db->script(c.schema));
        }
        auto holder = db::Database::open(dir / "p.db");
        if (c.lockedByAnother) {
            ASSERT_TRUE(holder->begin());
        }
        db->setBusyTimeout(50);
        size_t handed = 0;
        std::atomic<bool> cancel{false};
        const PoetryRun run = runPoetryPairs(&*db, "李", combinationCharacters("春江花月夜"), cancel, 10,
                                             [&](std::vector<NameCandidate> &&b, size_t) { handed += b.size(); });
        EXPECT_EQ(run.error, c.error) << c.label;
        EXPECT_EQ(run.done, 0u) << c.label;
        EXPECT_EQ(handed, 0u) << c.label;
        if (c.lockedByAnother)
            holder->rollback();
        EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM 生成名字")->integer(0), 0) << c.label;
    }
}
