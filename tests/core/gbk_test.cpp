#include "text/gbk.h"
#include "text/gbk_text.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <vector>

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

// The compiled-in table must say what the C library's converter says, code by code (a table made
// on another system, or edited by hand, would silently change stored names).
TEST(Gbk, CompiledTableMatchesTheSystemConverter) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    auto system = [&](std::string in) -> std::string {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char *src = in.data(), *dst = out;
        size_t inLeft = in.size(), outLeft = sizeof out;
        if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return {};
        return std::string(out, sizeof out - outLeft);
    };
    std::vector<std::string> codes = {"\x80"};
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    int mismatches = 0;
    for (const std::string &code : codes) {
        const std::string expected = system(code);
        const std::string got = gbkToUtf8(code);
        // A code the converter refuses decodes as a broken byte (U+FFFD first).
        const bool same = !expected.empty() ? got == expected : got.rfind("\xEF\xBF\xBD", 0) == 0;
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << (static_cast<unsigned>(code[0]) & 0xFF) << " "
                          << (code.size() > 1 ? static_cast<unsigned>(code[1]) & 0xFF : 0) << ": " << got << " vs "
                          << expected;
    }
    iconv_close(cd);
    EXPECT_EQ(mismatches, 0);
}
