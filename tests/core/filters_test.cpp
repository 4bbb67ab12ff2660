#include "lists/favourites.h"
#include "lists/filters.h"

#include "db/database.h"
#include "db/schema.h"
#include "test_dir.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

using namespace divuza;
using namespace divuza::lists;
using generation::NameCandidate;

namespace {

// The stored rows, in insertion order. Strings are as generation stores them; the grid texts are
// 天格, 人格, 地格, 外格, 总格.
const NameCandidate kRows[] = {
    {"李明轩", "李", 61, "lǐ míng xuān ", "火-水-土", "7-8-7", "7-8-10", "8,15,18,11,25", "高分"},
    {"李华", "李", 60, "lǐ huá ", "火-水", "7-6", "7-14", "8,13,15,2,20", "经典"},
    {"李子涵", "李", 85, "lǐ zǐ hán ", "火-水-水", "7-3-11", "7-3-10", "8,10,15,13,22", "明星"},
    {"李思雨欣", "李", 90, "lǐ sī yǔ xīn ", "火-金-水-金", "7-9-8-8", "7-9-8-8", "8,16,17,17,32", "经典"},
    {"李甲乙", "李", 88, "lǐ jiǎ yǐ ", "木-火-土", "7-5-1", "7-5-1", "8,24,15,11,25", "经典"},
    {"李丙丁", "李", 88, "lǐ bǐng dīng ", "木-火-土", "7-5-1", "7-13-11", "8,4,15,11,25", "经典"},
    {"李戊", "李", 85, "lǐ wù ", "木-火", "7-5", "7-14", "8,21,15,2,21", "经典"},
    {"李己庚", "李", 79, "lǐ jǐ gēng ", "木-火-土", "7-5-1", "7-13-10", "8,24,15,11,25", "经典"},
    {"李辛壬癸", "李", 95, "lǐ xīn rén guǐ ", "木-火-土-金", "7-5-1-2", "7-5-1-2", "8,24,15,11,25", "经典"},
    {"李子丑", "李", 88, "lǐ zǐ chǒu ", "木-火-土", "7-5-1", "7-5-1", "8,24,15,11,25", "经典"},
    {"王明", "王", 99, "wáng míng ", "土-水", "4-8", "4-8", "5,12,9,2,12", "经典"},
};

std::array<bool, 5> boxes(std::string_view elements) {
    std::array<bool, 5> out{};
    for (size_t i = 0; i + 2 <= elements.size(); i += 2)
        for (size_t e = 0; e < 5; ++e)
            if (elements.substr(i, 2) == elementNames()[e])
                out[e] = true;
    return out;
}

std::string names(const std::vector<NameCandidate> &rows) {
    std::string out;
    for (const auto &r : rows)
        out += (out.empty() ? "" : " ") + r.fullName;
    return out;
}

class FiltersTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = db::Database::open(dir / "newdata.dll");
        ASSERT_TRUE(opened && db::createSchema(*opened));
        db.emplace(std::move(*opened));
        for (const auto &row : kRows)
            ASSERT_TRUE(generation::scoreAndStore(*db, row));
    }
    divuza::testing::TestDir dir;
    std::optional<db::Database> db;
};

} // namespace

TEST_F(FiltersTest, SuperFilterTable) {
    using Kind = SuperFilterSettings::StrokeKind;
    using Generation = SuperFilterSettings::Generation;
    const std::string all = "李辛壬癸 李思雨欣 李甲乙 李丙丁 李子丑 李子涵 李戊 李己庚 李明轩";
    const struct Case {
        const char *what;
        std::function<void(SuperFilterSettings &)> set;
        std::string expected;
    } cases[] = {
        {"floor 60 is exclusive; equal scores keep the stored order", [](auto &) {}, all},
        {"floor 61", [](auto &s) { s.floor = "61"; }, "李辛壬癸 李思雨欣 李甲乙 李丙丁 李子丑 李子涵 李戊 李己庚"},
        {"floor that is no number", [](auto &s) { s.floor = "6O"; }, ""},
        {"floor that smuggles SQL", [](auto &s) { s.floor = "0 or 1=1"; }, ""},
        {"mode restriction", [](auto &s) { s.modeRestrict = true, s.modeName = "高分"; }, "李明轩"},
        {"second element on, no box", [](auto &s) { s.elements.second.on = true; }, ""},
        {"second element 水",
         [](auto &s) {
             s.elements.second = {true, boxes("水")};
         },
         "李子涵 李明轩"},
        {"third element 土",
         [](auto &s) {
             s.elements.third = {true, boxes("土")};
         },
         "李甲乙 李丙丁 李子丑 李己庚 李明轩"},
        {"all-must on, no box: nothing required", [](auto &s) { s.elements.allMust.on = true; }, all},
        {"all-must 金土: every one",
         [](auto &s) {
             s.elements.allMust = {true, boxes("金土")};
         },
         "李辛壬癸"},
        {"all-not 木",
         [](auto &s) {
             s.elements.allNot = {true, boxes("木")};
         },
         "李思雨欣 李子涵 李明轩"},
        {"stroke range without a stroke kind tests nothing",
         [](auto &s) {
             s.totalStrokes = {true, 1, 2};
         },
         all},
        {"Kangxi total 20-30: both ends in, a fourth count ignored, a two-character name adds 0",
         [](auto &s) {
             s.strokeKind = Kind::Kangxi, s.totalStrokes = {true, 20, 30};
         },
         "李思雨欣 李子涵 李戊 李己庚 李明轩"},
        {"written total 20-30",
         [](auto &s) {
             s.strokeKind = Kind::Simplified, s.totalStrokes = {true, 20, 30};
         },
         "李思雨欣 李子涵 李明轩"},
        {"second count of a two-character name is 0",
         [](auto &s) {
             s.strokeKind = Kind::Simplified, s.secondStrokes = {true, 1, 30};
         },
         "李辛壬癸 李思雨欣 李甲乙 李丙丁 李子丑 李子涵 李己庚 李明轩"},
        {"last count",
         [](auto &s) {
             s.strokeKind = Kind::Kangxi, s.thirdStrokes = {true, 12, 14};
         },
         "李戊"},
        {"second syllable with tone and trailing space",
         [](auto &s) {
             s.secondPinyin = {true, "míng "};
         },
         "李明轩"},
        {"toneless syllable never matches a toned one",
         [](auto &s) {
             s.secondPinyin = {true, "ming"};
         },
         ""},
        {"upper-case entry",
         [](auto &s) {
             s.thirdPinyin = {true, "HáN"};
         },
         "李子涵"},
        {"given-name pinyin anywhere",
         [](auto &s) {
             s.allPinyin = {true, "ng xu"};
         },
         "李明轩"},
        {"must contain the surname's character", [](auto &s) { s.mustContain = "李"; }, ""},
        {"must contain", [](auto &s) { s.mustContain = " 明"; }, "李明轩"},
        {"second character fixed", [](auto &s) { s.generation = Generation::Second, s.generationSecond = "子"; },
         "李子丑 李子涵"},
        {"last character fixed", [](auto &s) { s.generation = Generation::Third, s.generationThird = "涵"; }, "李子涵"},
        {"fixed text without its choice", [](auto &s) { s.generationThird = "涵"; }, all},
    };
    for (const Case &c : cases) {
        SuperFilterSettings s;
        c.set(s);
        const auto outcome = runSuperFilter(*db, " 李", s);
        EXPECT_EQ(text::gbkToUtf8(names(outcome.rows)), text::gbkToUtf8(c.expected)) << text::gbkToUtf8(c.what);
        EXPECT_EQ(outcome.refusal.has_value(), c.expected.empty() && std::string(c.what).find("floor") == 0)
            << text::gbkToUtf8(c.what);
    }
}

TEST_F(FiltersTest, AuspiciousFilterTable) {
    const struct Case {
        const char *what;
        std::function<void(AuspiciousSettings &)> set;
        std::string expected;
    } cases[] = {
        // 李丙丁 has 人格 4 (its digits sit inside "24") and is refused; 李戊's 外格 2 is skipped;
        // 李己庚 scores 79; 李辛壬癸's four elements are in no entry.
        {"initial lists", [](auto &) {}, "李甲乙 李子丑 李戊"},
        {"all-must on, no box", [](auto &s) { s.elements.allMust.on = true; }, ""},
        {"all-must 金土: at least one",
         [](auto &s) {
             s.elements.allMust = {true, boxes("金土")};
         },
         "李甲乙 李子丑"},
        {"second element 火",
         [](auto &s) {
             s.elements.second = {true, boxes("火")};
         },
         "李甲乙 李子丑 李戊"},
        {"人格 24 only", [](auto &s) { s.renge = "24,"; }, "李甲乙 李子丑"},
        {"人格 4 only: 24 is no 4", [](auto &s) { s.renge = "4,"; }, "李丙丁"},
        {"外格 11 only: a two-character name skips it", [](auto &s) { s.waige = "11,"; }, "李甲乙 李子丑 李戊"},
        {"empty grid box", [](auto &s) { s.zongge = ""; }, ""},
        {"three talents of two elements", [](auto &s) { s.sancai = "木火,"; }, "李戊"},
        {"empty three-talent box", [](auto &s) { s.sancai = ""; }, ""},
    };
    for (const Case &c : cases) {
        AuspiciousSettings s;
        c.set(s);
        const auto outcome = runAuspiciousFilter(*db, "李", s);
        EXPECT_EQ(text::gbkToUtf8(names(outcome.rows)), text::gbkToUtf8(c.expected)) << text::gbkToUtf8(c.what);
        EXPECT_EQ(outcome.examined, 10) << text::gbkToUtf8(c.what);
    }
}

TEST_F(FiltersTest, PassesStopOnTheCancelFlagAndHandRowsOver) {
    std::atomic<bool> cancel{true};
    const auto stopped = runAuspiciousFilter(*db, "李", {}, &cancel);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.examined, 0);

    cancel = false;
    std::vector<std::pair<std::string, int>> seen;
    int lastExamined = 0;
    const auto handed = runAuspiciousFilter(
        *db, "李", {}, &cancel, [&](const NameCandidate &r, int examined) { seen.emplace_back(r.fullName, examined); },
        [&](int examined) {
            lastExamined = examined;
            if (examined == 6)
                cancel = true; // stop half-way, at 李子涵 (6th best)
        });
    // Read best first and each passing row handed over as it is read, with the count at that moment.
    EXPECT_TRUE(handed.rows.empty());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("李甲乙"), 3));
    EXPECT_EQ(seen[1], std::make_pair(std::string("李子丑"), 5));
    EXPECT_EQ(lastExamined, 6);
    EXPECT_TRUE(handed.cancelled);
}

TEST(Filters, CounterAndBoxLists) {
    EXPECT_EQ(counterText(0), "0000");
    EXPECT_EQ(counterText(42), "0042");
    EXPECT_EQ(counterText(9999), "9999");
    EXPECT_EQ(counterText(12345), "2345");
    EXPECT_EQ(numberList("1,3, 5,,x,24,7a,"), (std::vector<int>{1, 3, 5, 24}));
    // A match must start on a character boundary: 涵 is 0xBA 0xAD, "\xAD\xBA" spans two characters.
    EXPECT_EQ(findCharacters("涵涵", "\xAD\xBA"), std::string::npos);
    EXPECT_EQ(findCharacters("a涵", "涵"), 1u);
}

TEST_F(FiltersTest, DeletingTheSurnameKeepsOthersAndFavourites) {
    ASSERT_TRUE(db->exec("INSERT INTO \"自选列表\" (\"名字\", \"文件名\") VALUES ('李明轩_x', 'x.htm')"));
    EXPECT_EQ(deleteSurnameNames(*db, "李 "), 10);
    EXPECT_EQ(db->query("SELECT * FROM \"生成名字\"").size(), 1u);
    EXPECT_EQ(db->query("SELECT * FROM \"自选列表\"").size(), 1u);
}

TEST_F(FiltersTest, BatchAddStoresEveryNameOnce) {
    EXPECT_EQ(addAllToFavourites(*db, dir.path(), {"李明轩", "", "李戊"}, "李", ""), 2);
    EXPECT_EQ(favouriteEntries(*db, "李").size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(*favouritePage(*db, dir.path(), favouriteEntries(*db, "李")[1])));
}
