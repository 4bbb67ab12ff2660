// Character data: splitting, readings, stroke counts, traditional forms, elements, per-name strings.
#include "numerology/characters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace divuza::numerology;

TEST(SplitCharacters, ByteRule) {
    struct Case {
        const char *text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a{b", {"a", "{b"}},       // 123 starts a two-byte piece
        {"z|}~", {"z", "|}", "~"}}, // 122 does not; a lone starter at the end stays one byte
        {"\x7f"
         "a",
         {"\x7f"
          "a"}},
        {"李 明", {"李", " ", "明"}}, // spaces are pieces
        {" 李", {" ", "李"}},
        {"ab\xb0", {"a", "b", "\xb0"}}, // half a character at the end
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitCharacters(c.text), c.pieces) << c.text;
}

TEST(PinyinOf, FirstReadingOfEachTwoByteUnit) {
    struct Case {
        const char *text, *pinyin;
    };
    const Case cases[] = {
        {"李明轩", "lǐ míng xuān "},
        {"张子涵", "zhāng zǐ hán "}, // the most common reading first (not zhàng zì)
        {"李明x", "lǐ míng "},       // odd byte count: the last byte is ignored
        {"", ""},
        {"a", ""},
        {"ab", " "}, // a unit without a reading still gives its space
        {"中卡了分", "zhōng kǎ liǎo fēn "},
        {"绿", "lǜ "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pinyinOf(c.text), c.pinyin) << c.text;
}

TEST(PinyinOf, FallbackAndReadings) {
    EXPECT_EQ(fallbackPinyin("分"), "fen");
    EXPECT_EQ(fallbackPinyin("绿"), "lv");
    EXPECT_EQ(fallbackPinyin("张"), "zhang");
    EXPECT_EQ(fallbackPinyin("丮"), ""); // outside the GB2312 Chinese area
    EXPECT_EQ(fallbackPinyin("a"), "");
    EXPECT_EQ(readingsOf("卡"), "kǎ,qiǎ");
    EXPECT_EQ(readingsOf("x"), "");
    EXPECT_EQ(surnameReading("单"), "shàn ");
    EXPECT_EQ(surnameReading("万俟"), "mò qí ");
    EXPECT_EQ(surnameReading("李"), "");
    EXPECT_EQ(namePinyin("单明", "单"), "shàn míng ");
    EXPECT_EQ(namePinyin("万俟明", "万俟"), "mò qí míng ");
    EXPECT_EQ(namePinyin("李明", "李"), "lǐ míng ");
    EXPECT_EQ(namePinyin("单明", "李"), pinyinOf("单明")); // a surname that is not the name's start
}

TEST(PinyinOf, GivenNamesTakeTheirNameReading) {
    struct Case {
        const char *name, *surname, *pinyin;
    };
    const Case cases[] = {
        {"李长青", "李", "lǐ cháng qīng "}, // not zhǎng
        {"张兴", "张", "zhāng xīng "},      {"王卓", "王", "wáng zhuó "},  {"林珩", "林", "lín héng "},
        {"陈澎", "陈", "chén péng "},       {"李焘", "李", "lǐ tāo "},     {"何朝阳", "何", "hé zhāo yáng "},
        {"赵晟", "赵", "zhào shèng "},      {"单长", "单", "shàn cháng "}, {"长孙兴", "长孙", "zhǎng sūn xīng "},
        {"朝明", "朝", "cháo míng "}, // the surname keeps its own reading
        // surnames and given names as people read them, and given names that are words
        {"罗贯中", "罗", "luó guàn zhōng "}, {"华罗庚", "华", "huà luó gēng "},  {"卓文君", "卓", "zhuó wén jūn "},
        {"李重阳", "李", "lǐ chóng yáng "},   {"王重光", "王", "wáng chóng guāng "}, {"李焯", "李", "lǐ zhuō "},
        {"佴明", "佴", "nài míng "},          {"訾明", "訾", "zǐ míng "},          {"葛优", "葛", "gě yōu "},
        {"诸葛亮", "诸葛", "zhū gě liàng "}, {"蔚然", "蔚", "yù rán "},          {"李重", "李", "lǐ zhòng "},
        {"李重山", "李", "lǐ zhòng shān "}, // not a word: the character's own reading
    };
    for (const Case &c : cases)
        EXPECT_EQ(namePinyin(c.name, c.surname), c.pinyin) << c.name;
    EXPECT_EQ(pinyinOf("长"), "zhǎng "); // outside names the first reading stays
    EXPECT_EQ(givenNameReading("长"), "cháng");
    EXPECT_EQ(givenNameReading("明"), "");
    EXPECT_EQ(givenNameReading("a"), "");
    EXPECT_EQ(givenNamePinyin("长明x"), "cháng míng ");
    EXPECT_STREQ(wordReading("重阳"), "chóng yáng ");
    EXPECT_EQ(wordReading("明轩"), nullptr);
    EXPECT_EQ(wordReading("重"), nullptr);
    EXPECT_EQ(nameReadingOf("罗"), "luó");
    EXPECT_EQ(nameReadingOf("明"), "míng");
    EXPECT_EQ(nameReadingOf("a"), "");
}

TEST(Strokes, WrittenAndKangxi) {
    struct Case {
        const char *piece;
        int written, kangxi;
    };
    const Case cases[] = {
        {"李", 7, 7},  {"明", 8, 8},  {"轩", 7, 10}, {"张", 7, 11},      {"涵", 11, 12}, {"子", 3, 3},
        {"干", 3, 11}, // listed under 3 and 11: the higher wins (not 13 of 幹)
        {"四", 5, 5},  {"台", 5, 18}, {"卜", 2, 17}, {"虫", 6, 18},      {"须", 9, 22},  {"分", 4, 4},
        {"欧", 8, 15}, {"阳", 6, 17}, {"娜", 9, 10}, {"王", 4, 4},       {"一", 1, 1},   {"麤", 33, 33},
        {"万", 3, 15}, {"a", 0, 0},   {"{b", 0, 0},  {"\xa1\xa1", 0, 0}, // ideographic space: in no table
    };
    for (const Case &c : cases) {
        EXPECT_EQ(simplifiedStrokes(c.piece), c.written) << c.piece;
        EXPECT_EQ(kangxiStrokes(c.piece), c.kangxi) << c.piece;
    }
}

TEST(Strokes, KangxiCountOfTheTraditionalFormUsedInNames) {
    // one count per character, that of the form names take (not the highest of every candidate:
    // 周 is not 週 15, 于 not 於 8); a surname that is a traditional character itself stays itself
    struct Case {
        const char *piece, *traditional;
        int kangxi;
    };
    const Case cases[] = {
        {"周", "周", 8},  {"胡", "胡", 11}, {"沈", "沈", 8},  {"朱", "朱", 6},  {"姜", "姜", 9},  {"于", "于", 3},
        {"余", "余", 7},  {"梁", "梁", 11}, {"范", "范", 11}, {"郁", "郁", 13}, {"岳", "岳", 8},  {"后", "后", 6},
        {"谷", "谷", 7},  {"家", "家", 10}, {"志", "志", 7},  {"才", "才", 4},  {"千", "千", 3},  {"松", "松", 8},
        {"冬", "冬", 5},  {"秋", "秋", 9},  {"俊", "俊", 9},  {"合", "合", 6},  {"云", "雲", 12}, {"轩", "軒", 10},
        {"张", "張", 11}, {"钟", "鍾", 17}, {"万", "萬", 15}, {"叶", "葉", 15},
        // the sense names use: 风采, 远征, 乡里, 杰出, 岩石 (not 採 12, 徵 15, 裏 13, 傑 12, 巖 23)
        {"采", "采", 8},  {"征", "征", 8},  {"里", "里", 7},  {"杰", "杰", 8},  {"岩", "岩", 8},
        {"胜", "勝", 12}, {"发", "發", 12}, {"涌", "湧", 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kangxiStrokes(c.piece), c.kangxi) << c.piece;
        EXPECT_EQ(traditionalForm(c.piece), c.traditional) << c.piece;
    }
    EXPECT_EQ(kangxiStrokeString("周杰伦"), "8-8-10");
}

TEST(Strokes, WholeListsOfOneAndTwo) {
    for (const char *c : {"一", "乙"})
        EXPECT_EQ(kangxiStrokes(c), 1) << c;
    for (const char *c : {"二", "丁", "乃", "入", "人", "刀", "刁", "力", "匕", "又", "七", "八", "九", "十"})
        EXPECT_EQ(kangxiStrokes(c), 2) << c;
}

TEST(Strokes, CharactersOutsideTheListsTakeTheirTraditionalFormsCount) {
    // Left out of the lists for 1 and 2: the written count of the
    // traditional form must still come out right.
    struct Case {
        const char *piece;
        int kangxi;
    };
    const Case cases[] = {{"厂", 15}, {"乜", 2}, {"几", 12}, {"亠", 2}};
    for (const Case &c : cases) {
        EXPECT_EQ(kangxiStrokes(c.piece), c.kangxi) << c.piece;
        EXPECT_EQ(kangxiStrokes(c.piece), simplifiedStrokes(traditionalForm(c.piece))) << c.piece;
    }
}

TEST(TraditionalForm, MapsEveryCharacter) {
    struct Case {
        const char *text, *traditional;
    };
    const Case cases[] = {
        {"万张国华学轩", "萬張國華學軒"}, {"李明", "李明"}, {"a李 b张", "a李 b張"}, {"", ""}, {"张\xb0", "張\xb0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(traditionalForm(c.text), c.traditional) << c.text;
}

TEST(ElementOf, LastListDecides) {
    struct Case {
        const char *piece, *element;
    };
    const Case cases[] =
        {
            {"李", "火"}, {"明", "水"}, {"轩", "土"}, {"分", "水"}, {"章", "火"},
            {"自", "火"}, {"文", "水"}, // also in the list for 土
            {"又", "土"}, {"干", "木"}, {"彳", "火"}, {"女", "火"}, {"不", "水"},
            {"刀", "金"}, {"才", "金"}, {"a", ""},    {" ", ""},    {"\xa1\xa1", ""},
        };
    for (const Case &c : cases)
        EXPECT_EQ(elementOf(c.piece), c.element) << c.piece;
}

TEST(PerNameStrings, JoinedByDash) {
    struct Case {
        const char *name, *elements, *strokes, *kangxi;
    };
    const Case cases[] = {
        {"李明轩", "火-水-土", "7-8-7", "7-8-10"},
        {"欧阳娜娜", "土-土-火-火", "8-6-9-9", "15-17-10-10"},
        {"李 金", "火--金", "7-0-8", "7-0-8"}, // a piece without element keeps its empty item
        {"", "", "", ""},
        {"  ", "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(elementString(c.name), c.elements) << c.name;
        EXPECT_EQ(strokeString(c.name), c.strokes) << c.name;
        EXPECT_EQ(kangxiStrokeString(c.name), c.kangxi) << c.name;
    }
}
