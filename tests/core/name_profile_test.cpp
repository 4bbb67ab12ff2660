// Name profile: sex lean, popularity and the elders' names to avoid, by a table of names; the
// meanings and the generation filter built on them.
#include "generation/engine.h"
#include "profile/name_profile.h"

#include <gtest/gtest.h>

using namespace divuza::profile;

namespace {

TEST(NameProfile, LeanPopularityAndAvoidanceByName) {
    struct Case {
        const char *given;
        const char *lean;
        int year, rank; // 0 when not listed
        const char *sex;
        const char *hits; // "字=" same character, "字~" homophone, in order
    };
    const auto elders = parseElders("张国强，李秀英、王梓明 欧阳春");
    const Case cases[] = {
        {"浩宇", "偏男", 2021, 2, "男", ""},    // two boys' characters; newest year wins over 2018's first place
        {"若汐", "偏女", 2021, 1, "女", ""},    // one neutral, one girls' character
        {"子轩", "偏男", 2019, 9, "男", "子~"}, // 子 reads zi like 梓
        {"一诺", "中性", 2021, 2, "女", ""},    // both characters neutral
        {"杰婷", "中性", 0, 0, "", ""},         // one each way
        {"国强", "偏男", 0, 0, "", "国=强="},
        {"秀果", "偏女", 0, 0, "", "秀=果~"}, // 果 guo like 国
        {"春晓", "中性", 0, 0, "", "春="},    // 欧阳春 without a surname list: 欧 + 阳春
        {"", "中性", 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(sexLeanName(sexLean(c.given)), c.lean);
        const auto p = popularity(c.given);
        ASSERT_EQ(p.has_value(), c.rank != 0);
        if (p) {
            EXPECT_EQ(p->year, c.year);
            EXPECT_EQ(p->rank, c.rank);
            EXPECT_EQ(p->sex, c.sex);
        }
        std::string hits;
        for (const auto &h : avoidanceHits(c.given, elders))
            hits += h.character + (h.homophone ? "~" : "=");
        EXPECT_EQ(hits, c.hits);
    }
    EXPECT_EQ(popularityText({2020, "男", 3}), "热门名字：2020年新生儿男孩第3位");
    // The sex narrows the lists: 子轩 is only on the boys' ones.
    EXPECT_FALSE(popularity("子轩", "女"));
}

TEST(NameProfile, EldersAndTheirTexts) {
    const auto e = parseElders(" 张国强,李秀英；司马光,张国强 ", {"司马"});
    ASSERT_EQ(e.size(), 3u); // the repeated name once
    EXPECT_EQ(e[0].given, "国强");
    EXPECT_EQ(e[2].given, "光"); // a listed compound surname
    EXPECT_EQ(eldersText(e), "张国强，李秀英，司马光");
    const auto hits = avoidanceHits("果", e);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(avoidanceText(hits[0]), "“果”与长辈“张国强”的“国”同音");
    EXPECT_EQ(avoidanceText(avoidanceHits("国", e)[0]), "用了长辈“张国强”名中的“国”字");
}

TEST(NameProfile, MeaningsFallBackToTheGloss) {
    const auto m = nameMeanings("轩牛");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[0].explained);
    EXPECT_FALSE(m[0].meaning.empty());
    // 牛 is not explained for names: the gloss's first sense, no 寓意
    EXPECT_FALSE(m[1].explained);
    EXPECT_EQ(m[1].sense, "cow, ox, bull");
    EXPECT_EQ(meaningLine(m).find("“轩”："), 0u);
    EXPECT_FALSE(characterMeaning("a"));
    EXPECT_EQ(givenNameOf("欧阳春晓", "欧阳"), "春晓");
}

TEST(NameProfile, GenerationDropsOtherSexAndElders) {
    using divuza::generation::passesProfileOptions;
    const auto elders = parseElders("张国强");
    EXPECT_FALSE(passesProfileOptions("浩宇", false, false, {})); // a girl's run drops 偏男
    EXPECT_TRUE(passesProfileOptions("浩宇", false, true, {}));   // unless asked
    EXPECT_FALSE(passesProfileOptions("若汐", true, false, {}));
    EXPECT_TRUE(passesProfileOptions("一诺", true, false, {}));
    EXPECT_FALSE(passesProfileOptions("果然", true, true, elders));
}

} // namespace
