/*
 * Checks the calendar helpers against fixed expected values: constellation lookup by month and
 * day, the twelve yearly fortune texts and their lookup by item title, and the conception answers
 * and replies. The fortune texts are checked twice. First by content, meaning the year lines and
 * section names. Then by form, meaning their length in characters and the layout of their closing
 * rated sections. The tests share no state and can run in any order.
 */
#include "calendar/signs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace divuza::calendar;

TEST(Signs, ConstellationBoundaries) {
    struct Case {
        int month, day;
        const char *name;
        int number;
        const char *english;
    };
    // Cases sit in pairs on either side of a boundary, such as 6-21 Gemini against 6-22 Cancer.
    // Capricorn spans the year's end from 12-22 to 1-19. Days past a month's end (2-30, 4-31) are
    // still placed by the boundaries.
    const Case cases[] = {
        {6, 21, "双子座", 3, "Gemini"},    {6, 22, "巨蟹座", 4, "Cancer"},    {12, 31, "魔蝎座", 10, "Capricorn"},
        {1, 19, "魔蝎座", 10, "Capricorn"}, {12, 22, "魔蝎座", 10, "Capricorn"}, {12, 21, "射手座", 9, "Sagittarius"},
        {1, 20, "水瓶座", 11, "Aquarius"}, {3, 20, "双鱼座", 12, "Pisces"},   {3, 21, "白羊座", 1, "Aries"},
        {2, 30, "双鱼座", 12, "Pisces"},   {4, 31, "金牛座", 2, "Taurus"},    {9, 23, "天平座", 7, "Libra"},
    };
    for (const Case &c : cases) {
        const Constellation s = ConstellationOf(c.month, c.day);
        EXPECT_EQ(s.name, c.name) << c.month << "-" << c.day;
        EXPECT_EQ(s.number, c.number) << c.month << "-" << c.day;
        EXPECT_EQ(s.english, c.english);
    }
}

TEST(Signs, YearlyFortunes) {
    const auto items = yearlyFortuneItems();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], "生肖鼠的2015年的运程 ");
    const auto pig = yearlyFortuneText("生肖猪的2015年的运程 ");
    ASSERT_TRUE(pig);
    EXPECT_EQ(pig->rfind("属猪人出生年月份\r\n", 0), 0u);
    // The title without its trailing space finds nothing, so titles must match exactly.
    EXPECT_FALSE(yearlyFortuneText("生肖猪的2015年的运程")); // matched by the whole text
    // year lines: the lichun-to-lichun spans of the animal's years 1920-2009, to the minute
    const std::string rat = yearlyFortuneTextOf(0);
    EXPECT_NE(rat.find("\r\n1924年2月5日9时49分至1925年2月4日15时36分\r\n"), std::string::npos);
    EXPECT_NE(rat.find("2008年"), std::string::npos);
    EXPECT_EQ(rat.find("2020年"), std::string::npos);
    const std::string tiger = yearlyFortuneTextOf(2);
    int lines = 0;
    // This counts year lines by their "至", so it holds only while "至" appears nowhere else in the
    // tiger text.
    for (size_t p = tiger.find("至"); p != std::string::npos; p = tiger.find("至", p + 1))
        ++lines;
    // Tiger years from 1926 in steps of twelve give 1926, 1938, 1950, 1962, 1974, 1986 and 1998,
    // which is seven lines.
    EXPECT_EQ(lines, 7); // 1926 .. 1998
    for (int a = 0; a < 12; ++a) {
        const std::string t = yearlyFortuneTextOf(a);
        for (const char *section : {"事业运：", "财运：", "感情运：", "健康运：", "贵人运：", "平安运："})
            EXPECT_NE(t.find(section), std::string::npos) << a << section;
    }
}

// Each text is 1,240 to 1,550 characters (GBK: a lead byte of 0x81 or more starts a two-byte
// character; four-byte GB18030 sequences are not GBK and fail) and ends with the six rated
// sections in order, each a heading with five stars and one paragraph.
TEST(Signs, YearlyFortuneLengthAndSections) {
    const char *const sections[] = {"事业运：", "财运：", "感情运：", "健康运：", "贵人运：", "平安运："};
    const std::string full = "★", empty = "☆";
    for (int a = 0; a < 12; ++a) {
        const std::string t = yearlyFortuneTextOf(a);
        size_t chars = 0;
        bool gbkOnly = true;
        // The counter advances once per character: one byte below 0x80, otherwise two. A lone lead
        // byte at the end reads its next byte as 0 and still counts as one character.
        for (size_t i = 0; i < t.size(); ++chars) {
            const auto b = static_cast<unsigned char>(t[i]);
            if (b < 0x80) {
                ++i;
                continue;
            }
            const auto next = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
            if (next >= 0x30 && next <= 0x39)
                gbkOnly = false;
            i += 2;
        }
        EXPECT_TRUE(gbkOnly) << a;
        EXPECT_GE(chars, 1240u) << a;
        EXPECT_LE(chars, 1550u) << a;

        std::vector<std::string> lines;
        for (size_t p = 0;;) {
            const size_t e = t.find("\r\n", p);
            lines.push_back(t.substr(p, e == std::string::npos ? std::string::npos : e - p));
            if (e == std::string::npos)
                break;
            p = e + 2;
        }
        ASSERT_GE(lines.size(), 12u) << a;
        // The last twelve lines are six heading and paragraph pairs. first is the index of the
        // first heading.
        const size_t first = lines.size() - 12;
        for (size_t k = 0; k < 6; ++k) {
            const std::string &heading = lines[first + 2 * k];
            const std::string name = sections[k];
            ASSERT_EQ(heading.rfind(name, 0), 0u) << a << " " << heading;
            std::string stars = heading.substr(name.size());
            int count = 0;
            // Each star is erased by the length of the full star, which relies on ★ and ☆ having
            // the same byte length.
            while (!stars.empty() && (stars.rfind(full, 0) == 0 || stars.rfind(empty, 0) == 0)) {
                stars.erase(0, full.size());
                ++count;
            }
            EXPECT_TRUE(stars.empty()) << a << " " << heading;
            EXPECT_EQ(count, 5) << a << " " << heading;
            EXPECT_FALSE(lines[first + 2 * k + 1].empty()) << a << " " << name;
        }
        // the commentary before the sections has paragraphs of its own
        EXPECT_FALSE(lines[first - 1].empty()) << a;
    }
}

TEST(Signs, ConceptionAnswers) {
    // Ages are passed as text. 17 and 46 fall outside the answered range and give an empty answer,
    // as does a wish other than the two shown. 45 gets all twelve months next year.
    EXPECT_EQ(conceptionAnswer("18", "小公主"),
              "您如果想生个小公主，那么建议您在农历 今年 ：一月 三月   明年：二月 四月 五月 十一月 十二月  怀孕的话机会比较大！");
    EXPECT_EQ(conceptionAnswer("21", "小王子"),
              "您如果想生个小王子，那么建议您在农历 今年 ：一月   明年：二月 三月 五月 八月  怀孕的话机会比较大！");
    const std::string all = "明年：一月 二月 三月 四月 五月 六月 七月 八月 九月 十月 十一月 十二月  怀孕";
    EXPECT_NE(conceptionAnswer("45", "小王子").find(all), std::string::npos);
    EXPECT_NE(conceptionAnswer("45", "小公主").find(all), std::string::npos);
    EXPECT_EQ(conceptionAnswer("17", "小王子"), "");
    EXPECT_EQ(conceptionAnswer("46", "小公主"), "");
    EXPECT_EQ(conceptionAnswer("22", "双胞胎"), "");
    // An empty name uses the default greeting. With an empty answer, the reply is only the
    // greeting line.
    EXPECT_EQ(conceptionReply("", "17", "小王子"), "亲爱的网友,你好\r\n");
    EXPECT_EQ(conceptionReply("李娜", "18", "小公主").rfind("亲爱的李娜,你好\r\n您如果想生个小公主", 0), 0u);
}
