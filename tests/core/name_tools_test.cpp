// English names, nicknames, the 81-number verses and the unsuitable-character list.
#include "numerology/characters.h"
#include "numerology/luck.h"
#include "tools/english_names.h"
#include "tools/nicknames.h"
#include "tools/unsuitable_chars.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace divuza;
using namespace divuza::tools;

namespace {

std::vector<std::string> entriesStartingWith(bool male, char letter) {
    std::vector<std::string> out;
    for (const std::string &e : englishNameEntries(male))
        if (e[0] == letter)
            out.push_back(e);
    return out;
}

TEST(EnglishNames, TablesHoldTheBindingLetterCountsAndSamples) {
    const std::map<char, int> boys = {{'A', 51}, {'B', 57}, {'C', 37}, {'D', 24}, {'E', 24}, {'F', 10}, {'G', 21},
                                      {'H', 27}, {'I', 8},  {'J', 23}, {'K', 13}, {'L', 22}, {'M', 36}, {'N', 13},
                                      {'O', 11}, {'P', 14}, {'Q', 5},  {'R', 23}, {'S', 20}, {'T', 20}, {'U', 3},
                                      {'V', 9},  {'W', 20}, {'X', 1},  {'Y', 4},  {'Z', 3}};
    const std::map<char, int> girls = {{'A', 31}, {'B', 19}, {'C', 24}, {'D', 20}, {'E', 27}, {'F', 8},  {'G', 14},
                                       {'H', 13}, {'I', 8},  {'J', 26}, {'K', 8},  {'L', 20}, {'M', 43}, {'N', 12},
                                       {'O', 7},  {'P', 18}, {'Q', 2},  {'R', 15}, {'S', 28}, {'T', 12}, {'U', 3},
                                       {'V', 15}, {'W', 5},  {'X', 3},  {'Y', 4},  {'Z', 5}};
    for (const auto &[male, counts, total] : {std::tuple{true, boys, 499}, std::tuple{false, girls, 390}}) {
        const auto entries = englishNameEntries(male);
        EXPECT_EQ(entries.size(), static_cast<size_t>(total));
        std::map<char, int> got;
        for (const auto &e : entries)
            ++got[e[0]];
        EXPECT_EQ(got, counts) << (male ? "boys" : "girls");
    }
    EXPECT_TRUE(englishNameTable(true).ends_with("\r\n"));
    EXPECT_FALSE(englishNameTable(false).ends_with("\r\n"));
    const auto boyEntries = englishNameEntries(true);
    EXPECT_EQ(boyEntries[0], "Aaron艾伦希伯来巍然的高山；受神启示的。");
    EXPECT_EQ(boyEntries[1], "Abel埃布尔拉丁生命；呼吸。");
    EXPECT_NE(std::find(boyEntries.begin(), boyEntries.end(), "Earl，额尔，英国，有敏锐智慧的高贵领导者。"),
              boyEntries.end());
    EXPECT_EQ(englishNameEntries(false).back(), "Zora若拉斯拉夫黎明");
}

TEST(EnglishNames, ListsTheEntriesOfTheReadingsFirstLetterInTableOrder) {
    const struct {
        const char *given;
        bool male;
        char letter;
        size_t count;
    } cases[] = {
        {"明轩", true, 'M', 36},
        {"欣怡", false, 'X', 3},
        // Readings that begin with a tone-marked vowel list by the vowel.
        {"安", true, 'A', 51},
        {"爱华", false, 'A', 31},
        {"欧", true, 'O', 11},
        {"恩", false, 'E', 27},
    };
    for (const auto &c : cases) {
        const auto got = listEnglishNames(c.given, c.male);
        EXPECT_EQ(got.size(), c.count) << c.given;
        EXPECT_EQ(got, entriesStartingWith(c.male, c.letter)) << c.given;
    }
    for (const char *latin : {"Tom", "a", ""})
        EXPECT_TRUE(listEnglishNames(latin, true).empty()) << latin;
}

TEST(NumberVerses, FixedTextsSharedEntriesAndRange) {
    EXPECT_EQ(numberVerse(1), "（太极之数）太极之数，万物开泰，生发无穷，利禄亨通。");
    EXPECT_EQ(numberVerse(21), "（明月中天）光风霁月，万物确立，官运亨通，大搏名利。女性不宜此数。");
    EXPECT_EQ(numberVerse(68), "(顺风吹帆):兴家立业的宽容好运数。");
    EXPECT_EQ(numberVerse(35), numberVerse(36));
    EXPECT_EQ(numberVerse(53), numberVerse(3));
    EXPECT_EQ(numberVerse(73), numberVerse(74));
    for (int n : {0, 82, -1})
        EXPECT_EQ(numberVerse(n), "") << n;
    EXPECT_TRUE(numberVerse(16).starts_with("（厚重）"));
    EXPECT_TRUE(numberVerse(81).starts_with("（万物回春）"));
    for (int n = 1; n <= 81; ++n)
        EXPECT_EQ(numberVerse(n).ends_with("　"), n == 3 || n == 6 || n == 24 || n == 41 || n == 42 || n == 48 ||
                                                      n == 53 || n == 55 || n == 60 || n == 77 || n == 78)
            << n;
}

TEST(Nicknames, RowsOfThePatterns) {
    const NicknameRow xiao = nicknameRow(NicknamePattern::XiaoPrefix, "宇", "李", 1);
    EXPECT_EQ(xiao.nickname, "小宇");
    EXPECT_EQ(xiao.strokes, "3+6=9");
    EXPECT_EQ(xiao.verse, numberVerse(16));
    EXPECT_EQ(xiao.luck, numerology::gridLuck(16));
    EXPECT_EQ(xiao.reading, "xiǎo yǔ");
    EXPECT_EQ(xiao.elements, numerology::elementOf("小") + " " + numerology::elementOf("宇"));

    const NicknameRow er = nicknameRow(NicknamePattern::ErSuffix, "花", "李", 2);
    EXPECT_EQ(er.nickname, "花 儿");
    EXPECT_EQ(er.reading + " ", numerology::namePinyin("花儿", {})); // read without the shown space

    const int a = numerology::kangxiStrokes("贝");
    const NicknameRow aa = nicknameRow(NicknamePattern::Double, "贝", "李", 3);
    EXPECT_EQ(aa.nickname, "贝贝");
    EXPECT_EQ(aa.strokes, std::to_string(a) + "+" + std::to_string(a) + "=" + std::to_string(2 * a));
    EXPECT_EQ(aa.verse, numberVerse(7 + 2 * a));

    // A compound surname counts all its characters.
    const int ouyang = numerology::kangxiStrokes("欧") + numerology::kangxiStrokes("阳");
    EXPECT_EQ(surnameKangxiStrokes("欧阳"), ouyang);
    EXPECT_EQ(nicknameRow(NicknamePattern::XiaoPrefix, "宇", "欧阳", 1).verse, numberVerse(9 + ouyang));
    EXPECT_EQ(nicknameCopyText(xiao), "小宇  xiǎo yǔ  " + numberVerse(16) + "  " + numerology::gridLuck(16));
}

TEST(Nicknames, TypedNamesAreRatedByByteLength) {
    const NicknameRow three = evaluateNickname("小宝贝", "李");
    const int k1 = numerology::kangxiStrokes("小"), k2 = numerology::kangxiStrokes("宝"),
              k3 = numerology::kangxiStrokes("贝");
    EXPECT_EQ(three.strokes, std::to_string(k1) + "+" + std::to_string(k2) + "+" + std::to_string(k3) + "=" +
                                 std::to_string(k1 + k2 + k3));
    EXPECT_EQ(three.verse, numberVerse(7 + k1 + k2 + k3));
    EXPECT_EQ(std::count(three.elements.begin(), three.elements.end(), ' '), 2);

    const NicknameRow one = evaluateNickname("宝", "李");
    EXPECT_EQ(one.strokes, std::to_string(k2));
    EXPECT_EQ(one.luck, numerology::gridLuck(7 + k2));

    const NicknameRow four = evaluateNickname("小小宝贝", "李");
    EXPECT_EQ(four.number, 1);
    EXPECT_FALSE(four.reading.empty());
    EXPECT_TRUE(four.strokes.empty() && four.verse.empty() && four.luck.empty() && four.elements.empty());
}

TEST(Nicknames, RankOrderKeepsDrawnOrderWithinARank) {
    std::vector<NicknameRow> rows;
    const char *lucks[] = {"大凶", "吉", "", "大吉", "凶", "半吉", "吉", "大吉"};
    for (int i = 0; i < 8; ++i) {
        NicknameRow r;
        r.number = i + 1;
        r.luck = lucks[i];
        rows.push_back(r);
    }
    sortNicknamesByLuck(rows);
    std::vector<int> order;
    for (const auto &r : rows)
        order.push_back(r.number);
    EXPECT_EQ(order, (std::vector<int>{4, 8, 2, 7, 6, 5, 1, 3}));
}

TEST(UnsuitableCharacters, ListAndDraws) {
    const std::string_view all = unsuitableCharacters();
    EXPECT_GE(all.size() / 2, 150u);
    for (size_t i = 0; i < all.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(all[i]), b1 = static_cast<unsigned char>(all[i + 1]);
        EXPECT_TRUE(b0 >= 0xB0 && b0 <= 0xF7 && b1 >= 0xA1 && b1 <= 0xFE) << i; // GB2312 characters
        EXPECT_TRUE(isUnsuitableCharacter(all.substr(i, 2)));
    }
    for (const char *bad : {"死", "病", "鬼", "粪", "贼", "刎", "蛊"})
        EXPECT_TRUE(isUnsuitableCharacter(bad)) << bad;
    for (const char *good : {"明", "宇", "贝", "a", "", "死亡"})
        EXPECT_FALSE(isUnsuitableCharacter(good)) << good;

    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string x = drawNicknameCharacter(rng);
        ASSERT_FALSE(isUnsuitableCharacter(x)) << x;
        const auto b0 = static_cast<unsigned char>(x[0]), b1 = static_cast<unsigned char>(x[1]);
        ASSERT_TRUE(b0 >= 0xB0 && b0 <= 0xDA && b1 >= 0xB0 && b1 <= 0xDA);
    }
}

} // namespace

// Pet names are drawn from the pet-name characters unless asked for all of GB2312: none of the
// characters that made pet names such as 小唾 or 肪儿 comes up, every pattern's draw stays in the list,
// and the wide draw still reaches characters outside it.
TEST(Nicknames, DrawnFromThePetNameCharacters) {
    const std::string_view list = nicknameCharacters();
    ASSERT_GE(list.size() / 2, 400u);
    auto listed = [&](const std::string &x) {
        for (size_t i = 0; i + 1 < list.size(); i += 2)
            if (list.substr(i, 2) == x)
                return true;
        return false;
    };
    for (const char *bad : {"唾", "爸", "酶", "挠", "仆", "罩", "厩", "浆", "奄", "们", "倌", "肪"})
        EXPECT_FALSE(listed(bad)) << bad;
    std::mt19937 rng(9);
    int outside = 0;
    for (auto pattern : {NicknamePattern::Double, NicknamePattern::XiaoPrefix, NicknamePattern::ErSuffix})
        for (int k = 0; k < 300; ++k) {
            EXPECT_TRUE(listed(drawNicknameCharacter(rng, pattern)));
            outside += !listed(drawNicknameCharacter(rng, pattern, true));
        }
    EXPECT_GT(outside, 600);
}
