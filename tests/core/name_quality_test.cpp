// Name quality: tone patterns, homophones, character levels, unsuitable characters and the options.
#include "generation/engine.h"
#include "quality/name_quality.h"
#include "tools/surname_origin.h"

#include <gtest/gtest.h>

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
        {"李明轩", "李", "仄平平", {3, 2, 1}, ""},     {"王芳", "王", "平平", {2, 1}, ""},
        {"单雄信", "单", "仄平仄", {4, 2, 4}, ""},     // surname reading shàn
        {"欧阳修", "欧阳", "平平平", {1, 2, 1}, ""},   // given name of one syllable: whole name
        {"张思思", "张", "平平平", {1, 1, 1}, "平直"}, // given name in one tone
        {"李志勇", "李", "仄仄仄", {3, 4, 3}, "拗口"}, // three oblique tones at the end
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

    const NameQuality rare = checkName("王淼", "王");
    EXPECT_TRUE(hasNoteContaining(rare, "“淼”是生僻字，输入和识别不便"));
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
