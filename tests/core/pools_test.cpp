// The four character pools: sizes, beginnings, no repeats, and full character data for each.
#include "numerology/characters.h"
#include "numerology/pools.h"

#include <gtest/gtest.h>

#include <set>

using namespace divuza::numerology;

TEST(Pools, SizesBeginningsAndData) {
    struct Case {
        Pool pool;
        size_t characters;
        const char *begins;
    };
    const Case cases[] = {
        {Pool::Boys, 540, "耀镇浚卓立咏麟霆柏正楠青峰涛子星雷驰智斌启华力宏城武畅贤齐文瑄家玮朝亦儒建景渝春杰"},
        {Pool::Girls, 431, "爱白宝贝蓓碧璧冰采彩婵初春纯聪翠代黛丹蝶冬娥儿尔凡梵芳飞菲芬风枫凤芙馥桂海含涵寒"},
        {Pool::StarBoys, 318, "耀扬镇浚卓立咏麟霆柏正楠"},
        {Pool::StarGirls, 260, "思琦凯琪岚雅芝心如倩文碧卓妍敏之若琳胜美雪诗曼"},
    };
    for (const Case &c : cases) {
        const std::string_view pool = characterPool(c.pool);
        EXPECT_EQ(pool.size(), 2 * c.characters) << c.begins;
        EXPECT_EQ(pool.substr(0, std::string_view(c.begins).size()), c.begins);
        std::set<std::string> seen;
        for (size_t i = 0; i + 1 < pool.size(); i += 2) {
            const std::string ch(pool.substr(i, 2));
            EXPECT_GE(static_cast<unsigned char>(ch[0]), 0x81u) << c.begins << " at " << i;
            EXPECT_TRUE(seen.insert(ch).second) << "twice: " << ch;
            EXPECT_FALSE(readingsOf(ch).empty()) << ch;
            EXPECT_GT(kangxiStrokes(ch), 0) << ch;
            EXPECT_FALSE(elementOf(ch).empty()) << ch;
        }
    }
}
