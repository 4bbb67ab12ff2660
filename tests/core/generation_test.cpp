#include "generation/engine.h"

#include "db/database.h"
#include "db/schema.h"
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "quality/pairing.h"
#include "test_dir.h"
#include "text/gbk.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace divuza;
using namespace divuza::generation;

namespace {

AttemptOptions options(const char *surname, Mode mode = Mode::Classic) {
    AttemptOptions o;
    o.mode = mode;
    o.surname = surname;
    o.fixedPosition = "2";
    o.fixedCharacter = "玉";
    o.anyPairing = true; // the shapes and pools of the draw, whatever the pairing
    return o;
}

bool inPool(std::string_view pool, const std::string &ch) {
    for (size_t i = 0; i + 2 <= pool.size(); i += 2)
        if (pool.substr(i, 2) == ch)
            return true;
    return false;
}

} // namespace

TEST(Generation, NameShapes) {
    // Pattern: R = a pool character, F = the fixed character 玉; an error letter for settings errors.
    struct Case {
        const char *length, *surname;
        bool fixedOn;
        const char *position, *pattern;
    } cases[] = {
        {"二字", "李", false, "2", "R"},   {"二字", "李", true, "2", "F"},     {"二字", "李", true, "3", "A"},
        {"二字", "李", true, "4", "A"},    {"三字", "李", false, "2", "RR"},   {"三字", "李", true, "2", "FR"},
        {"三字", "李", true, "3", "RF"},   {"三字", "李", true, "4", "RF"},    {"三字", "欧阳", false, "2", "R"},
        {"三字", "欧阳", true, "2", "B"},  {"三字", "欧阳", true, "3", "F"},   {"三字", "欧阳", true, "4", "F"},
        {"四字", "李", false, "2", "RRR"}, {"四字", "李", true, "2", "FRR"},   {"四字", "李", true, "3", "RFR"},
        {"四字", "李", true, "4", "RRF"},  {"四字", "欧阳", false, "2", "RR"}, {"四字", "欧阳", true, "2", "C"},
        {"四字", "欧阳", true, "3", "FR"}, {"四字", "欧阳", true, "4", "RF"},  {"四字", "李", true, "5", ""},
    };
    const char *errors[] = {"设置错误：取两字名时，不指定第三或第四个字是 玉",
                            "设置错误：取三字名时，不指定第三或第四个字是 玉",
                            "设置错误：复姓时不能限定名字的第二个字为： 玉"};
    std::mt19937 rng(7);
    for (const auto &c : cases) {
        const RunShape shape{c.length, true, false};
        AttemptOptions o = options(c.surname);
        o.fixedOn = c.fixedOn;
        o.fixedPosition = c.position;
        const std::string where = std::string(c.length) + c.surname + c.position;
        for (int k = 0; k < 20; ++k) {
            const AttemptResult r = generateAttempt(shape, o, rng);
            const std::string pattern = c.pattern;
            if (pattern.size() == 1 && pattern[0] >= 'A' && pattern[0] <= 'C') {
                ASSERT_TRUE(r.settingsError) << where;
                EXPECT_EQ(*r.settingsError, errors[pattern[0] - 'A']) << where;
                continue;
            }
            ASSERT_TRUE(r.candidate) << where;
            const std::string &name = r.candidate->fullName;
            const std::string surname = c.surname;
            ASSERT_EQ(name.size(), surname.size() + 2 * pattern.size()) << where;
            EXPECT_EQ(name.substr(0, surname.size()), surname);
            for (size_t i = 0; i < pattern.size(); ++i) {
                const std::string ch = name.substr(surname.size() + 2 * i, 2);
                if (pattern[i] == 'F')
                    EXPECT_EQ(ch, "玉") << where;
                else
                    EXPECT_TRUE(inPool(runPool(shape), ch)) << where;
            }
        }
    }
}

TEST(Generation, ThresholdsAndElements) {
    std::mt19937 rng(11);
    struct Case {
        const char *length;
        bool fixedOn;
        int minimum;
    } cases[] = {{"三字", false, 90}, {"二字", false, 81}, {"三字", true, 81}};
    for (const auto &c : cases) {
        const RunShape shape{c.length, true, false};
        AttemptOptions o = options("李", Mode::HighScore);
        o.fixedOn = c.fixedOn;
        int kept = 0;
        for (int k = 0; k < 2000; ++k)
            if (auto r = generateAttempt(shape, o, rng); r.candidate) {
                EXPECT_GE(r.candidate->score, c.minimum) << r.candidate->fullName;
                EXPECT_EQ(r.candidate->mode, "高分");
                ++kept;
            }
        EXPECT_GT(kept, 0) << c.length;
    }

    // 金 and 水 ticked: every kept name holds both; the classic threshold keeps every scored name.
    AttemptOptions o = options("李");
    o.elements = {true, false, true, false, false};
    int kept = 0;
    for (int k = 0; k < 2000; ++k)
        if (auto r = generateAttempt({"三字", false, false}, o, rng); r.candidate) {
            EXPECT_NE(r.candidate->elements.find("金"), std::string::npos) << r.candidate->fullName;
            EXPECT_NE(r.candidate->elements.find("水"), std::string::npos) << r.candidate->fullName;
            ++kept;
        }
    EXPECT_GT(kept, 0);
}

TEST(Generation, StarGirlsDrawFromTheirOwnPool) {
    std::mt19937 rng(3);
    const RunShape shape{"四字", false, true};
    const auto pool = numerology::characterPool(numerology::Pool::StarGirls);
    for (int k = 0; k < 200; ++k) {
        auto r = generateAttempt(shape, options("王", Mode::Star), rng);
        ASSERT_TRUE(r.candidate);
        for (size_t i = 2; i < r.candidate->fullName.size(); i += 2)
            EXPECT_TRUE(inPool(pool, r.candidate->fullName.substr(i, 2)));
    }
}

// By default a run lists only names whose characters belong together, and still lists enough:
// a classic or star run for the surnames and sexes parents try first keeps at least 50 distinct
// names; a high-score run (2,000 attempts, a fourth of them over the threshold) keeps fewer, as
// only reviewed names pass, but never next to none.
TEST(Generation, RunsListOnlyNamesThatPair) {
    const struct {
        const char *surname;
        bool male;
        const char *length;
        Mode mode;
    } runs[] = {
        {"李", true, "三字", Mode::Classic},  {"李", true, "三字", Mode::HighScore},  {"李", true, "三字", Mode::Star},
        {"王", false, "三字", Mode::Classic}, {"王", false, "三字", Mode::HighScore}, {"王", false, "三字", Mode::Star},
        {"欧阳", true, "四字", Mode::Classic}, {"欧阳", true, "四字", Mode::HighScore}, {"欧阳", true, "四字", Mode::Star},
        {"张", false, "三字", Mode::Classic}, {"张", false, "三字", Mode::HighScore}, {"张", false, "三字", Mode::Star},
    };
    for (const auto &run : runs) {
        std::mt19937 rng(5);
        AttemptOptions o;
        o.mode = run.mode;
        o.surname = run.surname;
        const RunShape shape{run.length, run.male, run.mode == Mode::Star};
        std::set<std::string> kept;
        int skipped = 0;
        for (int k = 0; k < (run.mode == Mode::Classic ? 5000 : 2000); ++k) {
            auto r = generateAttempt(shape, o, rng);
            skipped += r.pairingSkipped;
            if (!r.candidate)
                continue;
            EXPECT_FALSE(r.pairingSkipped);
            const std::string given = r.candidate->fullName.substr(std::string_view(run.surname).size());
            EXPECT_TRUE(quality::pairsWell(given)) << text::gbkToUtf8(r.candidate->fullName);
            kept.insert(r.candidate->fullName);
        }
        EXPECT_GT(skipped, 0);
        EXPECT_GE(kept.size(), run.mode == Mode::HighScore ? 10u : 50u)
            << text::gbkToUtf8(run.surname) << " " << text::gbkToUtf8(modeText(run.mode));
    }
}

TEST(Generation, PoolDrawIndexDistribution) {
    // A pool of N = 6 characters: indices 1..4 have probability 2/10, indices 0 and 5 have 1/10.
    const std::string pool = "甲乙丙丁戊己";
    std::mt19937 rng(12345);
    std::map<std::string, int> counts;
    const int draws = 100000;
    for (int k = 0; k < draws; ++k) {
        const std::string ch = poolDraw(pool, rng);
        ASSERT_EQ(ch.size(), 2u);
        ++counts[ch];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const double expected = (i == 0 || i == 5 ? 0.1 : 0.2) * draws;
        const double got = counts[pool.substr(2 * i, 2)];
        EXPECT_NEAR(got, expected, 4 * std::sqrt(expected)) << "index " << i; // about four standard deviations
    }
}

TEST(Generation, StoredOnceButListedAgain) {
    divuza::testing::TestDir dir;
    auto db = db::Database::open(dir / "newdata.dll");
    ASSERT_TRUE(db && db::createSchema(*db));
    const NameCandidate c = scoreName("李明轩", "李", Mode::Classic);
    EXPECT_EQ(c.score, 100);
    EXPECT_EQ(c.grids, "8,15,18,11,25");
    EXPECT_TRUE(scoreAndStore(*db, c));
    EXPECT_FALSE(scoreAndStore(*db, c));
    EXPECT_FALSE(scoreAndStore(*db, scoreName("李明轩", "李", Mode::Star))); // any mode
    auto rows = db->query("SELECT 名字, 姓氏, 模式, 五格, 评分 FROM 生成名字");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(2), "经典");
    EXPECT_EQ(rows[0].integer(4), 100);
}

TEST(Generation, BatchStoreMatchesOneByOne) {
    // Repeats inside a batch, across batches and of a name stored before; the rows go in out of
    // name order, so the IDs show whether they are given in the batch's order.
    const std::vector<std::vector<const char *>> batches = {
        {"李子涵", "李明轩", "李安然", "李浩宇", "李子涵", "李雪婷"}, {"李安然", "李一诺", "李明轩", "李博文"}};
    divuza::testing::TestDir dir;
    auto single = db::Database::open(dir / "single.db");
    auto batched = db::Database::open(dir / "batched.db");
    ASSERT_TRUE(single && batched && db::createSchema(*single) && db::createSchema(*batched));
    for (auto *db : {&*single, &*batched})
        ASSERT_TRUE(scoreAndStore(*db, scoreName("李明轩", "李", Mode::Star)));
    NameSet known;
    const size_t expected[] = {4, 2};
    for (size_t b = 0; b < batches.size(); ++b) {
        std::vector<NameCandidate> rows;
        for (const char *name : batches[b]) {
            rows.push_back(scoreName(name, "李", Mode::Classic));
            scoreAndStore(*single, rows.back());
        }
        EXPECT_EQ(storeNew(*batched, rows, &known), expected[b]) << "batch " << b;
    }
    const char *dump = "SELECT ID, 名字, 模式, 评分 FROM 生成名字 ORDER BY ID";
    const auto want = single->query(dump), got = batched->query(dump);
    ASSERT_EQ(got.size(), 7u);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        for (size_t col = 0; col < 4; ++col)
            EXPECT_EQ(got[i].text(col), want[i].text(col)) << "row " << i << " column " << col;
}

TEST(Generation, CombinationKeepsChineseCharactersOnly) {
    const auto chars = combinationCharacters("伟 a 杰1，ａ");
    ASSERT_EQ(chars, (std::vector<std::string>{"伟", "杰"}));
    EXPECT_EQ(combinationNames("张", chars), (std::vector<std::string>{"张伟伟", "张伟杰", "张杰伟", "张杰杰"}));
    EXPECT_TRUE(combinationNames("张", combinationCharacters("abc 123")).empty());
}
