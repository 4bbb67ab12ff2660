// Name quality: tone patterns, homophones, character levels, unsuitable characters and the options.
#include "generation/engine.h"
#include "quality/name_quality.h"
#include "tools/surname_origin.h"

#include "text/gbk.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace divuza::quality;

namespace {

bool hasNoteContaining(const NameQuality &q, const std::string &part) {
    for (const auto &n : q.notes)
        if (n.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(NameQuality, TonePatternsAndToneNotes) {
    struct Case {
        const char *name, *surname, *pattern;
        std::vector<int> tones;
        const char *note; // part of a tone note, or "" for none
    };
    const Case cases[] = {
        {"李明轩", "李", "仄平平", {3, 2, 1}, ""},
        {"王芳", "王", "平平", {2, 1}, ""},
        {"单雄信", "单", "仄平仄", {4, 2, 4}, ""},     // surname reading shàn
        {"欧阳修", "欧阳", "平平平", {1, 2, 1}, ""},   // given name of one syllable: whole name
        {"张思思", "张", "平平平", {1, 1, 1}, ""},     // level tones throughout are normal in names
        {"李志勇", "李", "仄仄仄", {3, 4, 3}, ""},     // oblique, but not one tone
        {"赵月", "赵", "仄仄", {4, 4}, ""},            // two syllables are left alone
        {"赵越意", "赵", "仄仄仄", {4, 4, 4}, "拗口"}, // one oblique tone throughout
        {"李小雨", "李", "仄仄仄", {3, 3, 3}, "拗口"},
    };
    EXPECT_EQ(syllableTones("lǐ ma ǚ"), (std::vector<int>{3, 0, 3})); // no mark: neutral
    EXPECT_EQ(tonePattern({3, 0, 1}), "仄?平");
    EXPECT_EQ(tonelessSyllable("lǚ"), "lv");
    for (const Case &c : cases) {
        const NameQuality q = checkName(c.name, c.surname);
        EXPECT_EQ(q.pattern, c.pattern) << c.name;
        EXPECT_EQ(q.tones, c.tones) << c.name;
        if (*c.note)
            EXPECT_TRUE(hasNoteContaining(q, c.note)) << c.name;
        else
            EXPECT_FALSE(hasNoteContaining(q, "平直") || hasNoteContaining(q, "拗口")) << c.name;
    }
}

TEST(NameQuality, WellKnownHomophonesAreCaught) {
    struct Case {
        const char *name, *surname, *word;
        bool strong;
    };
    const Case cases[] = {
        {"杜子腾", "杜", "肚子疼", true}, {"范统", "范", "饭桶", true},     {"吴用", "吴", "无用", true},
        {"史珍香", "史", "屎真香", true}, {"杨伟", "杨", "阳痿", true},     {"朱逸群", "朱", "猪一群", false},
        {"秦寿生", "秦", "禽兽生", true}, {"魏生津", "魏", "卫生巾", true}, {"沈京兵", "沈", "神经病", false},
    };
    for (const Case &c : cases) {
        const NameQuality q = checkName(c.name, c.surname);
        bool found = false;
        for (const HomophoneHit &h : q.homophones)
            if (h.word == c.word) {
                found = true;
                EXPECT_EQ(h.strong, c.strong) << c.name;
            }
        EXPECT_TRUE(found) << c.name;
        EXPECT_TRUE(hasNoteContaining(q, c.word)) << c.name;
        EXPECT_FALSE(passesQualityOptions({{}, true, false}, c.name, c.surname)) << c.name;
    }
    EXPECT_EQ(checkName("杜子腾", "杜").homophones.at(0).reading, "du zi teng");
    // Two characters alike but for the tones are not reported (贺知章 is not 智障).
    EXPECT_TRUE(checkName("贺知章", "贺").homophones.empty());
}

TEST(NameQuality, JokeNamesAreCaught) {
    // Names that read, tones included, as a word nobody wants to be called: from real generation
    // runs and well-known jokes, across the surname boundary; all are strong.
    struct Case {
        const char *name, *surname, *word;
    };
    const Case cases[] = {
        {"张吟惠", "张", "淫秽"},     {"李坚钰", "李", "监狱"},   {"李南骥", "李", "男妓"},
        {"王越煜", "王", "越狱"},     {"李晨诗", "李", "陈尸"},   {"欧阳曙曜", "欧阳", "鼠药"},
        {"欧阳旭久", "欧阳", "酗酒"}, {"李铿仁", "李", "坑人"},   {"王尔珑", "王", "耳聋"},
        {"吴知", "吴", "无知"},       {"贾正经", "贾", "假正经"}, {"裴钱", "裴", "赔钱"},
        {"吴德", "吴", "无德"},       {"郝色", "郝", "好色"},     {"李精子", "李", "精子"},
        {"王怀春", "王", "怀春"},     {"杜子腾", "杜", "肚子疼"}, {"范统", "范", "饭桶"},
    };
    for (const Case &c : cases) {
        const NameQuality q = checkName(c.name, c.surname);
        bool strong = false;
        for (const HomophoneHit &h : q.homophones)
            strong = strong || (h.word == c.word && h.strong);
        EXPECT_TRUE(strong) << c.name;
        EXPECT_TRUE(q.hasFault()) << c.name;
        EXPECT_TRUE(hasNoteContaining(q, "谐音“" + std::string(c.word) + "”")) << c.name;
    }
    // A word chosen by its dictionary senses counts only when every tone matches: 诚智 is not 惩治
    // unless it sounds exactly so, and 成之 (chéng zhī) is nothing.
    EXPECT_TRUE(checkName("王成之", "王").homophones.empty());
    std::string word;
    EXPECT_TRUE(readsAsBadWord("小苟", &word));
    EXPECT_EQ(word, "小狗");
    EXPECT_FALSE(readsAsBadWord("小明"));
}

TEST(NameQuality, GivenNameThatIsAWord) {
    struct Case {
        const char *name, *surname, *word;
    };
    const Case cases[] = {
        {"李春运", "李", "春运"}, {"张汗水", "张", "汗水"}, {"张清闲", "张", "清闲"}, {"欧阳春运", "欧阳", "春运"},
        {"李明轩", "李", ""},     {"李明", "李", ""},       {"李春运来", "李", ""}, // three given characters
    };
    for (const Case &c : cases) {
        const NameQuality q = checkName(c.name, c.surname);
        EXPECT_EQ(q.nameWord, c.word) << c.name;
        EXPECT_EQ(hasNoteContaining(q, "名字是常用词“" + std::string(c.word) + "”"), *c.word != 0) << c.name;
        EXPECT_FALSE(q.hasFault()) << c.name; // a mild note only
    }
}

TEST(NameQuality, WellKnownPeopleGetNoWarning) {
    std::ifstream in(DIVUZA_SOURCE_DIR "/assets/quality/famous_names.txt");
    ASSERT_TRUE(in);
    int count = 0;
    std::vector<std::string> flagged;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        const auto surname = divuza::text::utf8ToGbk(line.substr(0, space));
        const auto given = divuza::text::utf8ToGbk(line.substr(space + 1));
        ASSERT_TRUE(surname && given) << line;
        ++count;
        // A mild note (the given name is a word, as 郑成功's is) is no warning.
        const NameQuality q = checkName(*surname + *given, *surname);
        if (q.notes.size() > q.mildNotes)
            flagged.push_back(line + ": " + divuza::text::gbkToUtf8(q.notes[0]));
    }
    EXPECT_EQ(count, 200);
    std::string list;
    for (const auto &f : flagged)
        list += f + "\n";
    EXPECT_LE(flagged.size() * 100, size_t(count) * 2) << list;
    // The surname is never unsuitable or rare for its owner.
    for (const char *name : {"屠呦呦", "仇英"})
        EXPECT_TRUE(checkName(name, std::string(name).substr(0, 2)).notes.empty()) << name;
}

TEST(NameQuality, CommonNamesStayClean) {
    // Given names common in China (single surname first), with a few compound surnames.
    const char *const names =
        "李明轩 王浩然 张子轩 刘宇轩 陈欣怡 杨梓涵 赵雨桐 黄诗涵 周一诺 吴俊杰 徐嘉怡 孙浩宇 胡雅琪 朱晨曦 "
        "高思远 林佳怡 何志强 郭子豪 马晓东 罗欣然 梁文博 宋佳琪 郑凯文 谢婉婷 韩雪 唐嘉豪 冯天宇 于美玲 "
        "董建华 萧雅芳 程国栋 曹文轩 袁丽娟 邓紫棋 许晴 傅雷 沈从文 曾志伟 彭丽媛 吕晓明 苏东坡 卢伟 蒋雯丽 "
        "蔡明 贾樟柯 丁俊晖 魏巍 薛之谦 叶圣陶 阎学通 余华 潘长江 杜甫 戴军 夏雨 钟南山 汪峰 田亮 任重 "
        "姜文 范冰冰 方芳 石磊 姚明 谭咏麟 廖凡 邹韬奋 熊猫 金庸 陆毅 郝蕾 孔令辉 白岩松 崔永元 康辉 毛宁 "
        "邱淑贞 秦岚 江涛 史航 顾城 侯宝林 邵逸夫 孟非 龙飞 万芳 段奕宏 雷佳音 钱学森 汤唯 尹相杰 黎明 易烊千玺 "
        "常远 武艺 乔振宇 贺龙 赖声川 龚琳娜 文章 王思聪 李娜 张伟 王静 李强 刘洋 陈杰 杨帆 赵磊 黄鑫 周婷 "
        "吴昊 徐丽 孙悦 胡军 朱琳 高峰 林峰 何炅 郭晶晶 马丽 罗成 梁静茹 宋丹丹 郑爽 谢娜 韩寒 唐嫣 冯巩 "
        "于谦 董卿 萧亚轩 程晓玥 曹颖 袁泉 邓超 许巍 傅园慧 沈腾 曾轶可 彭于晏 吕良伟 苏有朋 卢靖姗 蒋欣 "
        "蔡依林 贾玲 丁当 魏晨 薛凯琪 叶璇 余秋雨 潘粤明 杜江 戴佩妮 夏梓桐 钟汉良 汪涵 田馥甄 任贤齐 姜昆 "
        "范玮琪 方大同 石头 姚晨 谭元元 廖昌永 邹市明 熊黛林 金晨 陆游 郝平 孔子 白敬亭 崔健 康熙 毛阿敏 "
        "邱心志 秦海璐 江一燕 顾长卫 侯佩岑 邵兵 孟庭苇 龙梅 万茜 段誉 雷军 钱钟书 汤晶媚 尹正 黎姿 易中天 "
        "常石磊 武大靖 乔杉 贺知章 赖美云 龚俊 林心如 陈道明 张艺谋 刘德华";
    std::string list = names;
    int count = 0;
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find(' ', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string name = list.substr(start, end - start);
        start = end + 1;
        if (name.empty())
            continue;
        ++count;
        const NameQuality q = checkName(name, name.substr(0, 2));
        EXPECT_TRUE(q.homophones.empty()) << name << " " << (q.homophones.empty() ? "" : q.homophones[0].word);
    }
    for (const char *compound : {"欧阳娜娜", "司马光", "诸葛亮", "上官婉儿", "慕容云海"}) {
        const NameQuality q = checkName(compound, std::string(compound).substr(0, 4));
        EXPECT_TRUE(q.homophones.empty()) << compound;
    }
    EXPECT_GE(count, 195);
}

TEST(NameQuality, CharacterLevelsAndUnsuitableCharacters) {
    EXPECT_EQ(charLevel("李"), CharLevel::One);
    EXPECT_EQ(charLevel("昊"), CharLevel::Two);
    EXPECT_EQ(charLevel("淼"), CharLevel::Three);
    EXPECT_EQ(charLevel("a"), CharLevel::None);
    EXPECT_EQ(levelName(CharLevel::Three), "三级");

    // Rare: outside the table, or level three and in none of our pools (淼 is in them).
    const NameQuality rare = checkName("王犇", "王");
    EXPECT_TRUE(hasNoteContaining(rare, "“犇”是生僻字，输入和识别不便"));
    EXPECT_TRUE(isRareCharacter("犇"));
    EXPECT_FALSE(isRareCharacter("淼"));
    EXPECT_FALSE(hasNoteContaining(checkName("王淼", "王"), "生僻字"));
    EXPECT_TRUE(checkName("犇明", "犇").notes.empty()); // never the surname
    EXPECT_FALSE(hasNoteContaining(checkName("王昊", "王"), "生僻字"));

    const NameQuality bad = checkName("王死", "王");
    EXPECT_EQ(bad.unsuitable, "死");
    EXPECT_TRUE(hasNoteContaining(bad, "不宜用于名字"));
}

TEST(NameQuality, OptionsCutWhatTheyShould) {
    struct Case {
        const char *name;
        QualityOptions options;
        bool passes;
    };
    const Case cases[] = {
        {"李明轩", {}, true},
        {"杜子腾", {}, true},
        {"李明轩", {{"仄平平"}, false, false}, true},
        {"李明轩", {{"平平平", "仄仄平"}, false, false}, false},
        {"杜子腾", {{}, true, false}, false},
        {"朱逸群", {{}, true, false}, false}, // a mild homophone is cut too
        {"李明轩", {{}, true, false}, true},
        {"王淼", {{}, false, true}, false},
        {"王昊", {{}, false, true}, true},
        {"王昊", {{"平仄"}, true, true}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(passesQualityOptions(c.options, c.name, std::string(c.name).substr(0, 2)), c.passes) << c.name;
    const std::vector<std::string> surnames = {"欧", "欧阳", "李"};
    EXPECT_EQ(divuza::tools::surnameOfName(surnames, "欧阳娜娜"), "欧阳");
    EXPECT_EQ(divuza::tools::surnameOfName(surnames, "欧阳"), "欧"); // a surname leaves a given name
    EXPECT_EQ(divuza::tools::surnameOfName(surnames, "王明"), "王"); // not listed: the first character
    EXPECT_TRUE(isTonePattern("仄平?"));
    EXPECT_FALSE(isTonePattern("仄x"));
    EXPECT_FALSE(isTonePattern(""));
}

TEST(NameQuality, DefaultFilterDropsOnlyFaults) {
    // The filter generation uses by default: strong homophones and unsuitable given-name characters
    // go, mild notes stay; with it off every name passes.
    struct Case {
        const char *name, *surname;
        bool passesOn;
    };
    const Case cases[] = {
        {"张吟惠", "张", false}, {"郝色", "郝", false},  {"王死", "王", false},
        {"李明轩", "李", true},  {"屠呦呦", "屠", true}, {"沈京兵", "沈", true}, // tones differ: a mild note only
        {"李春运", "李", true},  {"王犇", "王", true}, // a rare character is a note, not a fault
    };
    QualityOptions on;
    on.noFaults = true;
    for (const Case &c : cases) {
        EXPECT_EQ(passesQualityOptions(on, c.name, c.surname), c.passesOn) << c.name;
        EXPECT_EQ(checkName(c.name, c.surname).hasFault(), !c.passesOn) << c.name;
        EXPECT_TRUE(passesQualityOptions({}, c.name, c.surname)) << c.name;
    }
}

TEST(NameQuality, GenerationKeepsOnlyNamesThatPass) {
    using namespace divuza::generation;
    std::mt19937 rng(7);
    AttemptOptions o;
    o.surname = "李";
    o.quality = {{"仄平平", "仄仄平"}, true, true};
    int kept = 0;
    for (int k = 0; k < 3000; ++k)
        if (auto r = generateAttempt({"三字", true, false}, o, rng); r.candidate) {
            const NameQuality q = checkName(r.candidate->fullName, "李");
            EXPECT_TRUE(q.pattern == "仄平平" || q.pattern == "仄仄平") << q.pattern;
            EXPECT_TRUE(q.homophones.empty());
            for (CharLevel lv : q.levels)
                EXPECT_TRUE(lv == CharLevel::One || lv == CharLevel::Two);
            ++kept;
        }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 3000);
}

} // namespace
