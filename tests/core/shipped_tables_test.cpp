// The shipped database agrees with the tables compiled into the core: "字典" row for row with the
// readings and written stroke counts, "SC" with the three-talent classes the score uses.
#include "app/embedded_assets.h"
#include "app/packed_data.h"
#include "db/database.h"
#include "generation/poetry.h"
#include "lists/filters.h"
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "numerology/pools.h"
#include "tools/surname_origin.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace divuza;
using namespace divuza::numerology;

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string bytes = app::unpack(app::packedDatabase());
        ASSERT_FALSE(bytes.empty());
        std::ofstream(dir / "newdata.dll", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        db = db::Database::open(dir / "newdata.dll");
        ASSERT_TRUE(db);
    }
    divuza::testing::TestDir dir;
    std::optional<db::Database> db;
};

TEST_F(ShippedTables, DictionaryMatchesTheCharacterTables) {
    const auto rows =
        db->query("SELECT \"zi\", \"py\", \"bihua\", \"pinyin\", \"wubi\", \"bushou\" FROM \"字典\" ORDER BY \"id\"");
    EXPECT_GT(rows.size(), 20000u);
    std::set<std::string> seen;
    for (const auto &r : rows) {
        const std::string zi = r.text(0);
        ASSERT_EQ(zi.size(), 2u);
        if (!seen.insert(zi).second)
            continue; // only the first row of a character counts
        EXPECT_EQ(pinyinOf(zi), r.text(1) + " ") << zi;
        EXPECT_EQ(simplifiedStrokes(zi), r.integer(2)) << zi;
        EXPECT_EQ(readingsOf(zi).rfind(r.text(1), 0), 0u) << zi;
    }
    const auto zhang = db->queryOne(
        "SELECT \"py\", \"wubi\", \"bushou\", \"bihua\", \"pinyin\" FROM \"字典\" WHERE \"zi\" = ?", {"张"});
    ASSERT_TRUE(zhang);
    EXPECT_EQ(zhang->text(0), "zhāng");
    EXPECT_EQ(zhang->text(1), "xtay");
    EXPECT_EQ(zhang->text(2), "弓");
    EXPECT_EQ(zhang->integer(3), 7);
}

TEST_F(ShippedTables, ThreeTalentClassesMatchTheScore) {
    const auto rows = db->query("SELECT \"title\", \"jx\" FROM \"SC\"");
    ASSERT_EQ(rows.size(), 125u);
    for (const auto &r : rows)
        EXPECT_EQ(r.text(1), numerology::threeTalentClass(r.text(0))) << r.text(0);
}

// Every row's texts say what its class says: 26 吉, 13 平, 86 凶; the favourable rows are exactly the
// auspicious filter's initial list; a 吉 row grades no effect 凶, a 平 or 凶 row grades at least one
// effect below 吉, the verdict line names the class, and no clause of it repeats.
TEST_F(ShippedTables, ThreeTalentTextsAgreeWithTheirClass) {
    const auto rows = db->query("SELECT \"title\", \"yy\", \"jx\", \"content\", \"jx1\", \"jx2\", \"jx3\" FROM \"SC\"");
    ASSERT_EQ(rows.size(), 125u);
    std::map<std::string, int> counts;
    std::set<std::string> favourable;
    const std::map<std::string, std::string> verdict = {{"吉", "属吉配"}, {"平", "吉凶参半"}, {"凶", "属凶配"}};
    for (const auto &r : rows) {
        const std::string title = r.text(0), yy = r.text(1), jx = r.text(2), content = r.text(3);
        const std::string effects[] = {r.text(4), r.text(5), r.text(6)};
        ++counts[jx];
        if (jx != "凶")
            favourable.insert(title);
        ASSERT_TRUE(verdict.count(jx)) << title;
        EXPECT_NE(yy.find(verdict.at(jx)), std::string::npos) << title << " " << yy;
        EXPECT_NE(content.find("属" + jx), std::string::npos) << title;
        const int good = static_cast<int>(std::count(std::begin(effects), std::end(effects), std::string("吉")));
        const int bad = static_cast<int>(std::count(std::begin(effects), std::end(effects), std::string("凶")));
        if (jx == "吉") {
            EXPECT_EQ(bad, 0) << title;
        } else {
            EXPECT_LT(good, 3) << title;
        }
        if (yy.find("克") == std::string::npos && jx == "凶") {
            EXPECT_EQ(good, 0) << title; // smooth relations, yet not a favourable configuration
        }
        std::set<std::string> clauses;
        const std::string comma = "，";
        for (size_t at = yy.find("：") + 2, next; at < yy.size(); at = next + comma.size()) {
            next = yy.find(comma, at);
            if (next == std::string::npos)
                next = yy.size();
            EXPECT_TRUE(clauses.insert(yy.substr(at, next - at)).second) << title << " " << yy;
        }
    }
    EXPECT_EQ(counts["吉"], 26);
    EXPECT_EQ(counts["平"], 13);
    EXPECT_EQ(counts["凶"], 86);
    std::set<std::string> initial;
    std::stringstream list(lists::kInitialThreeTalentList);
    for (std::string item; std::getline(list, item, ',');)
        initial.insert(item);
    EXPECT_EQ(favourable, initial);
}

// Every surname of the surname table and every pool character has a five-element class, so no
// stored row reads "-水-木".
TEST_F(ShippedTables, SurnamesAndPoolCharactersHaveAnElement) {
    std::vector<std::string> missing;
    for (const std::string &surname : tools::listedSurnames(*db))
        for (const auto &piece : splitCharacters(surname))
            if (elementOf(piece).empty())
                missing.push_back(piece);
    for (const Pool pool : {Pool::Boys, Pool::Girls, Pool::StarBoys, Pool::StarGirls}) {
        const std::string_view chars = characterPool(pool);
        for (size_t i = 0; i + 1 < chars.size(); i += 2)
            if (elementOf(chars.substr(i, 2)).empty())
                missing.emplace_back(chars.substr(i, 2));
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " without an element, first " << missing.front();
    EXPECT_EQ(elementOf("钱"), "金");
    EXPECT_EQ(elementOf("吕"), "火");
    EXPECT_EQ(elementOf("卞"), "水");
}

// Every GB2312 character (rows 16-87, level 2 included) and every character a poem offers as a tick
// box has a five-element class, so neither `char` nor a name drawn from a verse shows an empty one.
// Those cnchar-info leaves unclassed take the class of the rule of assets/chars/elements_inferred.tsv.
TEST_F(ShippedTables, Gb2312AndVerseCharactersHaveAnElement) {
    std::vector<std::string> missing;
    size_t walked = 0;
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue; // the last row of level 1 ends at D7F9
            const std::string piece{static_cast<char>(lead), static_cast<char>(trail)};
            ++walked;
            if (elementOf(piece).empty())
                missing.push_back(piece);
        }
    EXPECT_EQ(walked, 6763u);
    size_t ticks = 0;
    for (const auto &row : db->query("SELECT \"诗句\" FROM \"诗词\""))
        for (const auto &line : generation::poemGrid(row.text(0)))
            for (const std::string &piece : line) {
                ++ticks;
                if (elementOf(piece).empty())
                    missing.push_back(piece);
            }
    EXPECT_GT(ticks, 800000u);
    EXPECT_TRUE(missing.empty()) << missing.size() << " without an element, first " << missing.front();
    // classes the rule gives: the initial of the first reading (l 火, b 水, j 木, none 土) or an
    // element radical (钅 金, 火 火)
    const char *const inferred[][2] = {{"旅", "火"}, {"编", "水"}, {"举", "木"}, {"飖", "土"}, {"铝", "金"}, {"爆", "火"}};
    for (const auto &[piece, element] : inferred)
        EXPECT_EQ(elementOf(piece), element) << piece;
}
