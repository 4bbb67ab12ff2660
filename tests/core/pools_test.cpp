// The four character pools: sizes, beginnings, no repeats, full character data for each, and the rules
// the characters after each beginning are chosen by (assets/numerology/pools/README.md).
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace divuza::numerology;

namespace {

// A UTF-8 asset as GBK text, the form the pools are compiled in.
std::string assetText(const std::string &relative) {
    std::ifstream in(std::string(DIVUZA_SOURCE_DIR) + "/assets/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return divuza::text::utf8ToGbk(s.str()).value_or(std::string());
}

// The cells of every line that is neither empty nor a comment.
std::vector<std::vector<std::string>> rowsOf(const std::string &text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// First cell -> second cell of a table file.
std::map<std::string, std::string> tableOf(const std::string &relative) {
    std::map<std::string, std::string> out;
    for (const auto &r : rowsOf(assetText(relative)))
        if (r.size() >= 2)
            out[r[0]] = r[1];
    return out;
}

// Every character of the "category<TAB>characters" lines of a list file.
std::set<std::string> listedCharacters(const std::string &relative) {
    std::set<std::string> out;
    for (const auto &r : rowsOf(assetText(relative)))
        if (r.size() == 2)
            for (const auto &piece : splitCharacters(r[1]))
                out.insert(piece);
    return out;
}

} // namespace

TEST(Pools, SizesBeginningsDataAndRules) {
    const auto levels = tableOf("numerology/pools/char_levels.tsv");
    const auto level3 = tableOf("numerology/pools/level3.tsv");
    const auto sex = tableOf("numerology/pools/character_sex.tsv");
    const auto unsuitable = listedCharacters("names/unsuitable_chars.txt");
    const auto excluded = listedCharacters("numerology/pools/excluded.tsv");
    std::map<std::string, std::vector<std::string>> explained;
    for (const auto &r : rowsOf(assetText("dictionary/name_characters.tsv")))
        explained[r[0]] = r;
    ASSERT_GT(levels.size(), 8000u / 2);
    ASSERT_FALSE(sex.empty());
    ASSERT_FALSE(excluded.empty());
    ASSERT_FALSE(explained.empty());
    // The characters the review found unfit, and its examples of obscure ones: never after an opening.
    const auto reviewed = splitCharacters("之尔兮乎也矣焉其而于就途叔旺日闲纹媚艳彝柘炅芃锷潆磬");

    struct Case {
        Pool pool;
        size_t characters;
        const char *begins;
        const char *otherSex; ///< the sex no character after the opening may have
    };
    const Case cases[] = {
        {Pool::Boys, 540, "耀镇浚卓立咏麟霆柏正楠青峰涛子星雷驰智斌启华力宏城武畅贤齐文瑄家玮朝亦儒建景渝春杰", "女"},
        {Pool::Girls, 431, "爱白宝贝蓓碧璧冰采彩婵初春纯聪翠代黛丹蝶冬娥儿尔凡梵芳飞菲芬风枫凤芙馥桂海含涵寒", "男"},
        {Pool::StarBoys, 318, "耀扬镇浚卓立咏麟霆柏正楠", "女"},
        {Pool::StarGirls, 260, "思琦凯琪岚雅芝心如倩文碧卓妍敏之若琳胜美雪诗曼", "男"},
    };
    for (const Case &c : cases) {
        const std::string_view pool = characterPool(c.pool);
        const std::string_view begins(c.begins);
        EXPECT_EQ(pool.size(), 2 * c.characters) << c.begins;
        EXPECT_EQ(pool.substr(0, begins.size()), begins);
        std::set<std::string> seen;
        for (size_t i = 0; i + 1 < pool.size(); i += 2) {
            const std::string ch(pool.substr(i, 2));
            EXPECT_GE(static_cast<unsigned char>(ch[0]), 0x81u) << c.begins << " at " << i;
            EXPECT_TRUE(seen.insert(ch).second) << "twice: " << ch;
            EXPECT_FALSE(readingsOf(ch).empty()) << ch;
            EXPECT_GT(kangxiStrokes(ch), 0) << ch;
            EXPECT_FALSE(elementOf(ch).empty()) << ch;
            const auto line = explained.find(ch);
            EXPECT_TRUE(line != explained.end() && line->second.size() == 3 && !line->second[1].empty() &&
                        !line->second[2].empty())
                << "no 字义/寓意 line: " << ch;
            if (i < begins.size())
                continue; // the opening stays as given
            const auto level = levels.find(ch);
            EXPECT_TRUE(level != levels.end() && (level->second == "1" || level->second == "2" || level3.count(ch)))
                << "not a common character: " << ch;
            const auto s = sex.find(ch);
            EXPECT_TRUE(s != sex.end() && s->second != c.otherSex) << c.begins << ": wrong or no sex: " << ch;
            EXPECT_FALSE(unsuitable.count(ch) || excluded.count(ch)) << "listed as unfit: " << ch;
            for (const auto &r : reviewed)
                EXPECT_NE(ch, r) << "found unfit by the review: " << ch;
        }
    }
}
