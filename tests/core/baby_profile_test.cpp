#include "app/baby_profile.h"
#include "app/ini_file.h"
#include "numerology/characters.h"
#include "test_dir.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace divuza::app;

TEST(BabyProfile, SaveRefusalsInOrder) {
    struct Case {
        const char *surname, *length;
        bool fixedOn;
        const char *position, *fixedChar;
        const char *message; // "" = accepted
        FocusControl focus;
    } cases[] = {
        {"诸葛亮", "三字", false, "2", "玉", "姓氏不能超过3个字", FocusControl::Surname},
        {"", "三字", false, "2", "玉", "请输入姓氏", FocusControl::Surname},
        {"   ", "三字", false, "2", "玉", "请输入姓氏", FocusControl::Surname},
        {"李", "三字", true, "2", "", "勾选自定义某字时，请输入一个汉字", FocusControl::FixedCharacter},
        {"李", "三字", true, "2", "玉兰", "勾选自定义某字时，请输入一个汉字", FocusControl::FixedCharacter},
        {"李", "三字", true, "2", "ab", "勾选自定义某字时，请输入一个汉字", FocusControl::FixedCharacter},
        {"李", "三字", false, "2", "ab", "", FocusControl::None}, // the box is not used when the option is off
        {"欧阳", "二字", false, "2", "", "复姓不可选择总长为两个字的名字", FocusControl::NameLength},
        {"李", "二字", true, "3", "玉", "名字总长为二字时，不可自定义第3或第4个字", FocusControl::FixedPosition},
        {"李", "二字", true, "2", "玉", "", FocusControl::None},
        {"欧阳", "四字", true, "4", "玉", "复姓取四字名字时，不可指定名字的第四个字", FocusControl::FixedPosition},
        {"欧阳", "三字", true, "2", "玉", "复姓时，不可指定名字的第2个字", FocusControl::FixedPosition},
        {"欧阳", "四字", true, "3", " 玉 ", "", FocusControl::None},
        {" 李 ", "三字", true, "4", "玉", "", FocusControl::None},
    };
    for (const auto &c : cases) {
        BabyProfile p = BabyProfile::defaults();
        p.surname = c.surname;
        p.nameLength = c.length;
        p.fixedOn = c.fixedOn;
        p.fixedPosition = c.position;
        p.fixedCharacter = c.fixedChar;
        const auto r = checkProfile(p);
        if (*c.message == 0) {
            EXPECT_FALSE(r) << c.surname << c.length << c.position << c.fixedChar << ": " << r->message;
        } else {
            ASSERT_TRUE(r) << c.message;
            EXPECT_EQ(r->message, c.message);
            EXPECT_EQ(r->focus, c.focus) << c.message;
        }
    }
}

TEST(BabyProfile, BirthDayOutsideTheCalendarIsRefused) {
    const struct {
        const char *year, *month, *day;
        bool refused;
    } cases[] = {{"2014", "02", "30", true},
                 {"1899", "06", "01", true},
                 {"2101", "01", "01", true},
                 {"2100", "12", "31", false},
                 {"1900", "01", "31", false}};
    for (const auto &c : cases) {
        BabyProfile p = BabyProfile::defaults();
        p.surname = "李";
        p.year = c.year;
        p.month = c.month;
        p.day = c.day;
        const auto r = checkProfile(p);
        EXPECT_EQ(r.has_value(), c.refused) << c.year << c.month << c.day;
        if (r) {
            EXPECT_EQ(r->focus, FocusControl::BirthDay);
        }
    }
}

TEST(BabyProfile, ElementCountAndSurnameTicks) {
    BabyProfile p = BabyProfile::defaults();
    p.surname = "欧阳";
    // A stand-in element table for the two surname characters.
    applySurnameElements(p, [](const std::string &ch) { return std::string(ch == "欧" ? "土" : "土"); });
    EXPECT_EQ(p.elements, (std::array<bool, 5>{false, false, false, false, true}));
    EXPECT_FALSE(p.elementEnabled[4]);

    p.surname = "李";
    applySurnameElements(p, [](const std::string &) { return std::string("木"); });
    EXPECT_TRUE(p.elements[1] && !p.elementEnabled[1]);
    p.elements[0] = p.elements[2] = p.elements[3] = true; // four boxes for a three-character name
    ASSERT_TRUE(checkElementCount(p));
    EXPECT_EQ(checkElementCount(p)->message, "可包含五行个数超过名字总个数，请重新选择！");
    p.nameLength = "四字";
    EXPECT_FALSE(checkElementCount(p));

    p.surname = "";
    applySurnameElements(p, [](const std::string &) { return std::string("木"); });
    EXPECT_EQ(p.elements, (std::array<bool, 5>{}));
    EXPECT_EQ(p.elementEnabled, (std::array<bool, 5>{true, true, true, true, true}));
}

TEST(BabyProfile, CompoundSurnameTicksBothCharactersElements) {
    BabyProfile p = BabyProfile::defaults();
    p.surname = "欧 阳";
    applySurnameElements(p, [](const std::string &ch) { return divuza::numerology::elementOf(ch); });
    EXPECT_EQ(p.surname, "欧阳");
    const int a = elementIndex(divuza::numerology::elementOf("欧"));
    const int b = elementIndex(divuza::numerology::elementOf("阳"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    for (int i = 0; i < kElementCount; ++i) {
        EXPECT_EQ(p.elements[i], i == a || i == b) << i;
        EXPECT_EQ(p.elementEnabled[i], !(i == a || i == b)) << i;
    }
}

TEST(BabyProfile, AutoMatchTicksFavourableAndKeepsSurnameBoxes) {
    BabyProfile p = BabyProfile::defaults();
    p.elements = {false, true, true, false, false};
    p.elementEnabled = {true, false, true, true, true}; // 木 belongs to the surname
    p.autoMatch = true;
    applyAutoMatch(p, "金火");
    EXPECT_EQ(p.elements, (std::array<bool, 5>{true, true, false, true, false}));
    ASSERT_TRUE(elementNotice(p));
    p.autoMatch = false;
    applyAutoMatch(p, "金火");
    EXPECT_EQ(p.elements, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_FALSE(elementNotice(p)); // only the disabled surname box is ticked
}

TEST(SettingsFile, RoundTripKeepsGbkAndKeyOrder) {
    divuza::testing::TestDir dir;
    BabyProfile p = BabyProfile::defaults();
    p.surname = "欧阳";
    p.male = false;
    p.nameLength = "四字";
    p.year = "2015";
    p.hour = "00";
    p.fixedOn = true;
    p.fixedPosition = "3";
    p.fixedCharacter = "ɑ"; // a GBK-only letter survives too
    p.elements = {true, false, false, false, true};
    p.lateHourNextDay = true;
    IniFile ini;
    writeProfile(ini, p);
    ASSERT_TRUE(ini.save(dir / "divuza.ini"));

    const std::string bytes = divuza::testing::readFile(dir / "divuza.ini");
    EXPECT_EQ(bytes, "[个人信息]\r\n姓氏=欧阳\r\n几个字=四字\r\n性别=女\r\n年=2015\r\n月=01\r\n日=01\r\n时=00\r\n"
                     "分=01\r\n是否自定义=是\r\n限定第几个字=3\r\n限定字=ɑ\r\n金=是\r\n木=否\r\n水=否\r\n火=否\r\n"
                     "土=是\r\n自动匹配喜用神=否\r\n农历23时处理=是\r\n");

    const BabyProfile back = readProfile(*IniFile::load(dir / "divuza.ini"), BabyProfile::defaults());
    EXPECT_EQ(back.surname, p.surname);
    EXPECT_EQ(back.male, false);
    EXPECT_EQ(back.nameLength, "四字");
    EXPECT_EQ(back.hour, "00");
    EXPECT_EQ(back.fixedCharacter, "ɑ");
    EXPECT_EQ(back.fixedPosition, "3");
    EXPECT_EQ(back.elements, p.elements);
    EXPECT_TRUE(back.lateHourNextDay);
}

TEST(SettingsFile, DamagedFileRestoresWhatItHolds) {
    // Cut off mid-line, a junk line, LF line ends, blanks around '=' and an unknown section kept.
    const std::string damaged = "[其他]\nx=1\n[个人信息]\n姓氏 = 王 \ngarbage line\n几个字=五字\n木=是\n性";
    const BabyProfile p = readProfile(IniFile::parse(damaged), BabyProfile::defaults());
    EXPECT_EQ(p.surname, "王");
    EXPECT_EQ(p.nameLength, "三字"); // not one of the list's items: left as it was
    EXPECT_TRUE(p.elements[1]);
    EXPECT_FALSE(p.elements[0]);
    EXPECT_EQ(p.year, "");        // missing keys read as empty
    EXPECT_FALSE(p.male);          // and the sex as "女"
    EXPECT_EQ(p.fixedPosition, "2");

    IniFile ini = IniFile::parse(damaged);
    writeProfile(ini, p);
    const std::string out = ini.serialize();
    EXPECT_EQ(out.rfind("[其他]\r\nx=1\r\n[个人信息]\r\n姓氏=王\r\n", 0), 0u) << out;
    EXPECT_EQ(IniFile::load(divuza::testing::TestDir().path() / "missing.ini"), std::nullopt);
}

TEST(SettingsFile, MomentOptionsHaveKeysOfTheirOwn) {
    BabyProfile p = BabyProfile::defaults();
    IniFile ini;
    writeProfile(ini, p);
    // a file from before the options keeps summer time on, true solar time off, the hour known
    BabyProfile back = readMomentOptions(ini, p);
    EXPECT_TRUE(back.summerTime);
    EXPECT_FALSE(back.trueSolar);
    EXPECT_FALSE(back.hourUnknown);
    p.summerTime = false;
    p.trueSolar = true;
    p.birthProvince = "新疆";
    p.birthCity = "乌鲁木齐";
    p.longitude = " 87.6";
    p.hourUnknown = true;
    writeMomentOptions(ini, p);
    EXPECT_NE(
        ini.serialize().find("农历23时处理=否\r\n夏令时=否\r\n真太阳时=是\r\n出生省份=新疆\r\n出生城市=乌鲁木齐\r\n"
                             "出生经度=87.6\r\n时辰不详=是\r\n"),
        std::string::npos);
    back = readMomentOptions(ini, BabyProfile::defaults());
    EXPECT_FALSE(back.summerTime);
    EXPECT_TRUE(back.trueSolar && back.hourUnknown);
    EXPECT_EQ(back.birthCity, "乌鲁木齐");
    EXPECT_EQ(longitudeOf(back.longitude), 87.6);
    for (const char *bad : {"", "east", "87.6e", "69.9", "140.1", "nan"})
        EXPECT_FALSE(longitudeOf(bad)) << bad;
}
