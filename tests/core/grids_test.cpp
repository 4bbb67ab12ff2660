// Five grids, grid luck and element, three-talent classes and the name score.
#include "numerology/grids.h"
#include "numerology/luck.h"

#include "db/database.h"
#include "db/schema.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <map>

using namespace divuza::numerology;

TEST(NameScore, WorkedExamplesAndEdgeCases) {
    struct Case {
        const char *name, *surname, *grids, *configuration, *score;
    };
    const Case cases[] = {
        {"李明轩", "李", "8,15,18,11,25", "金土金", "100"},
        {"张子涵", "张", "12,14,15,13,26", "木火土", "93"},
        {"欧阳娜娜", "欧阳", "32,27,20,25,52", "木金水", "86"},
        {"李娜", "李", "8,17,11,2,17", "金金木", "83"},
        {"王一", "王", "5,5,2,2,5", "土土木", "76"},           // two characters: 外格 2, 人格 = 总格
        {"欧阳娜", "欧阳", "32,27,11,16,42", "木金木", "80"},  // compound + one: 地 K+1, 外 总-人+1
        {"李 明 轩", " 李", "8,15,18,11,25", "金土金", "100"}, // spaces removed first
        {"麤麤麤", "麤", "34,66,66,34,99", "火土土", "82"},    // 99 has no class and no penalty
        {"李明轩明轩", "李", ",,,,", "", ""},                  // unsupported lengths give empty grids
        {"李", "李", ",,,,", "", ""},
        {"", "", ",,,,", "", ""},
    };
    for (const Case &c : cases) {
        const FiveGrids g = computeFiveGrids(c.name, c.surname);
        EXPECT_EQ(fiveGridText(g), c.grids) << c.name;
        EXPECT_EQ(threeTalentOf(g), c.configuration) << c.name;
        EXPECT_EQ(nameScore(c.name, c.surname), c.score) << c.name;
    }
}

TEST(NameScore, DeductionsOfTheWorkedExamplesAddUpToTheScore) {
    struct Case {
        const char *name, *surname, *line;
    };
    const Case cases[] = {
        {"李明轩", "李", "人格 15 大吉 0；地格 18 大吉 0；总格 25 大吉 0；外格 11 大吉 0；三才 金土金 吉 0"},
        {"张子涵", "张", "人格 14 凶 -6；地格 15 大吉 0；总格 26 半吉 -1；外格 13 大吉 0；三才 木火土 吉 0"},
        {"欧阳娜娜", "欧阳", "人格 27 半吉 -1；地格 20 凶 -5；总格 52 大吉 0；外格 25 大吉 0；三才 木金水 凶 -8"},
        {"李娜", "李",
         "人格 17 半吉 -1；地格 11 大吉 0；总格 17 半吉 -1；外格 2 大凶 -7（单字名的外格固定为2）；三才 金金木 凶 -8"},
        {"王一", "王",
         "人格 5 大吉 0；地格 2 大凶 -9；总格 5 大吉 0；外格 2 大凶 -7（单字名的外格固定为2）；三才 土土木 凶 -8"},
        {"欧阳娜", "欧阳", "人格 27 半吉 -1；地格 11 大吉 0；总格 42 凶 -11；外格 16 大吉 0；三才 木金木 凶 -8"},
    };
    for (const Case &c : cases) {
        const std::string line = scoreDeductions(c.name, c.surname);
        EXPECT_EQ(line, c.line) << c.name;
        int cut = 0;
        for (size_t at = line.find(" -"); at != std::string::npos; at = line.find(" -", at + 2))
            cut += std::stoi(line.substr(at + 2));
        EXPECT_EQ(100 - cut, nameScoreValue(c.name, c.surname)) << c.name;
    }
    EXPECT_EQ(scoreDeductions("李明轩明轩", "李"), "");
}

TEST(FiveGrids, CompoundSurnameWithTwoGivenCharactersHasNoPlusOne) {
    // 外格 = 总格 − 人格 (one less than the single-surname formula)
    const FiveGrids g = computeFiveGrids("欧阳娜娜", "欧阳");
    EXPECT_EQ(*g.wai, *g.zong - *g.ren);
    const FiveGrids s = computeFiveGrids("李明轩", "李");
    EXPECT_EQ(*s.wai, *s.zong - *s.ren + 1);
}

TEST(GridLuck, ClassesAndPenalties) {
    struct Case {
        int number;
        const char *luck;
    };
    const Case cases[] = {{1, "大吉"},  {2, "大凶"}, {3, "大吉"}, {4, "凶"},    {5, "大吉"},  {6, "半吉"},
                          {7, "吉"},    {8, "吉"},   {9, "凶"},   {34, "大凶"}, {55, "半吉"}, {68, "大吉"},
                          {81, "大吉"}, {0, ""},     {82, ""},    {100, ""},    {-3, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(gridLuck(c.number), c.luck) << c.number;
    // grid 1 人格, 2 地格, 3 外格, 4 总格
    EXPECT_EQ(gridPenalty(1, "凶"), 6);
    EXPECT_EQ(gridPenalty(2, "凶"), 5);
    EXPECT_EQ(gridPenalty(3, "大凶"), 7);
    EXPECT_EQ(gridPenalty(4, "大凶"), 13);
    EXPECT_EQ(gridPenalty(4, "半吉"), 1);
    EXPECT_EQ(gridPenalty(4, ""), 0);
    EXPECT_EQ(threeTalentPenalty("平"), 2);
    EXPECT_EQ(threeTalentPenalty("凶"), 8);
    EXPECT_EQ(threeTalentPenalty(""), 0);
}

TEST(GridElement, ByLastDigit) {
    struct Case {
        int number;
        const char *element;
    };
    const Case cases[] = {{0, ""},    {1, "木"},  {2, "木"},  {3, "火"},  {4, "火"},   {5, "土"},
                          {6, "土"},  {7, "金"},  {8, "金"},  {9, "水"},  {10, "水"},  {11, "木"},
                          {20, "水"}, {30, "水"}, {55, "土"}, {82, "木"}, {100, "水"}, {-1, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(gridElement(c.number), c.element) << c.number;
    EXPECT_EQ(gridElement(std::optional<int>()), "");
}

TEST(ThreeTalent, ClassTable) {
    std::map<std::string, int> counts;
    std::map<std::string, std::string> byTitle;
    for (const auto &[title, cls] : threeTalentClasses()) {
        ++counts[cls];
        byTitle[title] = cls;
    }
    EXPECT_EQ(byTitle.size(), 125u);
    EXPECT_EQ(counts["吉"], 26);
    EXPECT_EQ(counts["平"], 13);
    EXPECT_EQ(counts["凶"], 86);
    struct Case {
        const char *title, *cls;
    };
    const Case cases[] = {{"土木木", "平"}, {"金土金", "吉"}, {"木火土", "吉"}, {"木金水", "凶"}, {"金金木", "凶"},
                          {"土土木", "凶"}, {"水金金", "吉"}, {"火土木", "平"}, {"金土", ""},     {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(threeTalentClass(c.title), c.cls) << c.title;
}

TEST(ThreeTalent, LookupReadsTheTableOnceAndCaches) {
    divuza::testing::TestDir dir;
    auto db = divuza::db::Database::open(dir / "t.db");
    ASSERT_TRUE(db);
    ASSERT_TRUE(divuza::db::createSchema(*db));
    ASSERT_TRUE(db->exec("INSERT INTO \"SC\" VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                         {"金土金", "yy", "吉", "c", "j", "吉", "g", "平", "r", "凶", "x"}));
    clearThreeTalentCache();
    const ThreeTalentRow row = lookupThreeTalent(*db, "金土金");
    EXPECT_EQ(row.title, "金土金");
    EXPECT_EQ(row.jx, "吉");
    EXPECT_EQ(row.jx2, "平");
    EXPECT_EQ(row.xg, "x");
    EXPECT_EQ(lookupThreeTalent(*db, "木木木").jx, ""); // no row: every field empty
    ASSERT_TRUE(db->exec("DELETE FROM \"SC\""));
    EXPECT_EQ(lookupThreeTalent(*db, "金土金").yy, "yy"); // served from the cache
    clearThreeTalentCache();
    EXPECT_EQ(lookupThreeTalent(*db, "金土金").yy, "");
    clearThreeTalentCache();
}
