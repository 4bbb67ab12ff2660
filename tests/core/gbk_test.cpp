#include "text/gbk.h"
#include "text/gbk_text.h"

#include <gtest/gtest.h>

using namespace divuza::text;

namespace {
// UTF-8 literals next to the GBK ones the core compiles.
std::string u8s(const char8_t *s) {
    return reinterpret_cast<const char *>(s);
}
} // namespace

TEST(Gbk, RoundTripsTextIncludingGbkOnlyLetters) {
    struct Case {
        const char8_t *utf8;
        const char *gbk; // compiled as GBK
    } cases[] = {
        {u8"", ""},
        {u8"abc 123", "abc 123"},
        {u8"李明轩", "李明轩"},
        {u8"ɑ ɡ", "ɑ ɡ"}, // only in GBK, not GB2312
        {u8"欧阳娜娜·丽", "欧阳娜娜·丽"},
    };
    for (const auto &c : cases) {
        auto gbk = utf8ToGbk(u8s(c.utf8));
        ASSERT_TRUE(gbk) << c.gbk;
        EXPECT_EQ(*gbk, c.gbk);
        EXPECT_EQ(gbkToUtf8(*gbk), u8s(c.utf8));
    }
    EXPECT_EQ(utf8ToGbk(u8s(u8"ɑ"))->size(), 2u);
}

TEST(Gbk, RefusesCharactersWithoutGbkForm) {
    for (const char8_t *s : {u8"😀", u8"李𠀀", u8"한글"}) {
        const std::string utf8 = u8s(s);
        EXPECT_FALSE(utf8ToGbk(utf8)) << utf8;
        EXPECT_FALSE(firstNonGbkCharacter(utf8).empty());
    }
    EXPECT_EQ(firstNonGbkCharacter(u8s(u8"李𠀀明")), u8s(u8"𠀀"));
    EXPECT_EQ(firstNonGbkCharacter(u8s(u8"李明")), "");
    EXPECT_FALSE(utf8ToGbk("\xff\xfe"));
}

TEST(Gbk, BrokenGbkDecodesWithReplacement) {
    // A lone lead byte at the end, and an invalid pair.
    EXPECT_EQ(gbkToUtf8("a\xC0"), "a\xEF\xBF\xBD");
    EXPECT_EQ(gbkToUtf8(std::string("\xFF") + "b"), "\xEF\xBF\xBD"
                                                    "b");
}

TEST(GbkText, ChineseCharactersAndAsciiBytesByCharacter) {
    struct Case {
        const char *text;
        bool chinese;
    } cases[] = {{"李明", true},   {"欧阳娜娜", true}, {"玙", true},    {"", false},    {"Li", false},
                 {"李 明", false}, {"李１", false},    {"李，", false}, {"../x", false}};
    for (const auto &c : cases)
        EXPECT_EQ(isChineseCharacters(c.text), c.chinese) << c.text;
    EXPECT_EQ(findAsciiByte("李玙_x", '_'), 4u); // not the 0x5F inside 玙
    EXPECT_EQ(findAsciiByte("玙", '_'), std::string_view::npos);
}

TEST(GbkText, AsciiLowerLeavesTwoByteCharactersAlone) {
    EXPECT_EQ(asciiLower("Content-Type: TEXT/Html"), "content-type: text/html");
    EXPECT_EQ(asciiLower("\x81\x41"
                         "A"),
              "\x81\x41"
              "a"); // the trail byte 0x41 of a GBK character is no letter
}
