// Whether a given name's characters belong together: names read one by one as a careful parent
// would (kept as the table below), the reasons given, and the shipped lists checked against the
// name-quality checks.
#include "numerology/pools.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace divuza;

namespace {

struct Case {
    const char *given;
    bool smooth;
    const char *reasonPart; ///< a piece the reason must hold, or empty
};

// Given names met in generated runs and read one by one: the meaningless ones must be judged
// 生硬 (with the reason a parent would give), the ones a parent kept 通顺.
const Case kReadNames[] = {
    {"融钢", false, "熔化钢铁"},
    {"梨丝", false, "都是具体的物"},
    {"莺雁", false, "两个字都是鸟名"},
    {"玥珺", false, "两个字都是玉石名"},
    {"然淳", false, "“然”一般不作名字的第一个字"},
    {"然瑄", false, "“然”一般不作名字的第一个字"},
    {"华小", false, "“小”一般不作名字的第二个字"},
    {"雪亦", false, "“亦”一般不作名字的第二个字"},
    {"业雷", false, ""},
    {"伦庚", false, ""},
    {"泉晶", false, ""},
    {"婷婷", false, "叠字"},
    {"浩宇", true, "常见的名字搭配"},
    {"思远", true, ""},
    {"博文", true, ""},
    {"致远", true, ""},
    {"明哲", true, ""},
    {"子轩", true, ""},
    {"梓涵", true, ""},
    {"欣怡", true, ""},
    {"雨桐", true, ""},
    {"若曦", true, ""},
    {"一鸣", true, ""},
    {"书瑶", true, ""},
};

// The first names of twelve runs (李 and 欧阳 boys, 王 and 张 girls; classic, high-score and star),
// read one by one: those a parent would keep stay 通顺, those struck on that reading are 生硬.
const char *const kKeptOnReading[] = {"博扬", "昀轩", "禹航", "鸿恩", "硕峰", "浩睿", "明诚", "逸扬", "学渊",
                                      "千钧", "文栋", "承轩", "光宇", "天禹", "卓群", "心婉", "若茗", "语舒",
                                      "沁然", "楚筠", "书琬", "若熙", "惠然", "芸瑶", "诗清", "月荷"};
const char *const kStruckOnReading[] = {"君洲", "泰旭", "俊灿", "鸿玺", "翊砺", "晨轶", "嘉朔", "倬睿",
                                        "昊淼", "钧舟", "鹤霖", "毓澄", "冬峻", "绮玥", "芷悠", "茗萱"};

TEST(Pairing, TheNamesOfAReading) {
    for (const char *given : kKeptOnReading)
        EXPECT_TRUE(quality::pairsWell(given)) << text::gbkToUtf8(given);
    for (const char *given : kStruckOnReading)
        EXPECT_FALSE(quality::pairsWell(given)) << text::gbkToUtf8(given);
}

TEST(Pairing, NamesReadAsAParentWould) {
    for (const Case &c : kReadNames) {
        const auto p = quality::judgePairing(c.given);
        EXPECT_EQ(p.smooth, c.smooth) << text::gbkToUtf8(c.given) << ": " << text::gbkToUtf8(p.reason);
        EXPECT_FALSE(p.reason.empty()) << text::gbkToUtf8(c.given);
        EXPECT_NE(p.reason.find(c.reasonPart), std::string::npos)
            << text::gbkToUtf8(c.given) << ": " << text::gbkToUtf8(p.reason);
        EXPECT_EQ(quality::pairsWell(c.given), c.smooth) << text::gbkToUtf8(c.given);
    }
}

TEST(Pairing, OneAndThreeCharacterNames) {
    const struct {
        const char *given;
        bool smooth;
    } cases[] = {
        {"浩", true},      // stands alone as a name
        {"然", false},     // a closing particle, no name alone
        {"旅", false},     // not a name character at all
        {"浩宇轩", true},  // both neighbouring pairs are names
        {"子然淳", false}, // 然淳 is not
        {"", true},        // nothing to judge
        {"ab", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quality::judgePairing(c.given).smooth, c.smooth) << text::gbkToUtf8(c.given);
    EXPECT_EQ(quality::judgePairing("子 轩").smooth, true); // spaces are ignored
}

// A run for a boy passes over a listed girl's name and the reverse; names listed for both pass either.
TEST(Pairing, ARunPassesOverTheOtherSexsListedNames) {
    using quality::PairingSex;
    const struct {
        const char *given;
        bool any, male, female;
    } cases[] = {
        {"欣怡", true, false, true},
        {"浩宇", true, true, false},
        {"一诺", true, true, true},
        {"梨丝", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(quality::pairsWell(c.given, PairingSex::Any), c.any) << text::gbkToUtf8(c.given);
        EXPECT_EQ(quality::pairsWell(c.given, PairingSex::Male), c.male) << text::gbkToUtf8(c.given);
        EXPECT_EQ(quality::pairsWell(c.given, PairingSex::Female), c.female) << text::gbkToUtf8(c.given);
    }
    EXPECT_EQ(quality::judgePairing("欣怡", PairingSex::Male).reason, "“欣怡”是女孩的名字");
}

TEST(Pairing, TextsShown) {
    EXPECT_EQ(quality::pairingText({true, "常见的名字搭配"}), "通顺：常见的名字搭配");
    EXPECT_EQ(quality::pairingText({false, ""}), "生硬");
}

// Every character a run can draw is described: none is judged as "rarely used in names".
TEST(Pairing, EveryPoolCharacterIsDescribed) {
    for (auto pool : {numerology::Pool::Boys, numerology::Pool::Girls, numerology::Pool::StarBoys,
                      numerology::Pool::StarGirls}) {
        const std::string_view chars = numerology::characterPool(pool);
        for (size_t i = 0; i + 1 < chars.size(); i += 2) {
            const std::string given = std::string(chars.substr(i, 2)) + "轩";
            EXPECT_EQ(quality::judgePairing(given).reason.find("很少用于名字"), std::string::npos)
                << text::gbkToUtf8(given);
        }
    }
}

// The listed good names pass the quality checks a run applies: none reads as a bad word or holds
// an unsuitable character, whatever the common surname.
TEST(Pairing, ListedNamesPassTheQualityChecks) {
    std::ifstream in(std::string(DIVUZA_SOURCE_DIR) + "/assets/pairing/good_pairs.tsv");
    ASSERT_TRUE(in);
    std::string line;
    size_t listed = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string given = text::utf8ToGbk(line.substr(0, line.find('\t'))).value_or("");
        ASSERT_EQ(given.size(), 4u) << line;
        ++listed;
        EXPECT_TRUE(quality::pairsWell(given)) << line;
        for (const char *surname : {"李", "王", "张"})
            EXPECT_FALSE(quality::hasFault(surname + given, surname)) << text::gbkToUtf8(surname) << line;
    }
    EXPECT_GT(listed, 1000u);
}

} // namespace
