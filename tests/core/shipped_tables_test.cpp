// The shipped database agrees with the tables compiled into the core: "字典" row for row with the
// readings and written stroke counts, "SC" with the three-talent classes the score uses.
#include "app/embedded_assets.h"
#include "app/packed_data.h"
#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "test_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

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
