#include "calendar/festivals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace divuza::calendar;

namespace {

struct Expected {
    int month, day;
    const char *name;
    const char *kind;
};

// Every festival that is not a solar term, in the list's order.
std::vector<std::string> nonTerms(int year) {
    std::vector<std::string> out;
    for (const Festival &f : festivalsOfYear(year))
        if (f.kind != FestivalKind::SolarTerm)
            out.push_back(std::to_string(f.date.month) + "-" + std::to_string(f.date.day) + " " + f.name + " " +
                          festivalKindName(f.kind));
    return out;
}

std::vector<std::string> texts(std::initializer_list<Expected> rows) {
    std::vector<std::string> out;
    for (const Expected &e : rows)
        out.push_back(std::to_string(e.month) + "-" + std::to_string(e.day) + " " + e.name + " " + e.kind);
    return out;
}

} // namespace

// 2024: the 腊月 of lunar 2023 has 30 days (除夕 is 腊月三十, 2-9); lunar 2024's 腊月 starts 12-31.
TEST(Festivals, Year2024InDateOrder) {
    EXPECT_EQ(nonTerms(2024),
              texts({
                  {1, 1, "元旦", "公休"},         {1, 18, "腊八节", "传统"},  {2, 2, "小年（北方）", "传统"},
                  {2, 3, "小年（南方）", "传统"}, {2, 9, "除夕", "传统"},     {2, 10, "春节", "公休"},
                  {2, 24, "元宵节", "传统"},      {3, 8, "妇女节", "纪念日"}, {3, 11, "龙抬头", "传统"},
                  {3, 12, "植树节", "纪念日"},    {4, 3, "寒食节", "传统"},   {4, 4, "清明节", "公休"},
                  {4, 11, "上巳节", "传统"},      {5, 1, "劳动节", "公休"},   {5, 4, "青年节", "纪念日"},
                  {5, 12, "母亲节", "纪念日"},    {6, 1, "儿童节", "纪念日"}, {6, 10, "端午节", "公休"},
                  {6, 16, "父亲节", "纪念日"},    {7, 1, "建党节", "纪念日"}, {8, 1, "建军节", "纪念日"},
                  {8, 10, "七夕节", "传统"},      {8, 18, "中元节", "传统"},  {9, 10, "教师节", "纪念日"},
                  {9, 17, "中秋节", "公休"},      {10, 1, "国庆节", "公休"},  {10, 11, "重阳节", "传统"},
                  {11, 1, "寒衣节", "传统"},      {11, 15, "下元节", "传统"},
              }));
}

// 2025: the 腊月 of lunar 2024 has 29 days, so 除夕 is 腊月廿九 (1-28); lunar 2025 has a leap sixth
// month, and 七夕 keeps to the regular seventh month after it.
TEST(Festivals, Year2025WithShortLaYue) {
    const auto list = nonTerms(2025);
    const std::vector<std::string> lunar = texts({
        {1, 7, "腊八节", "传统"},
        {1, 22, "小年（北方）", "传统"},
        {1, 23, "小年（南方）", "传统"},
        {1, 28, "除夕", "传统"},
        {1, 29, "春节", "公休"},
        {2, 12, "元宵节", "传统"},
        {3, 1, "龙抬头", "传统"},
        {3, 31, "上巳节", "传统"},
        {4, 3, "寒食节", "传统"},
        {4, 4, "清明节", "公休"},
        {5, 31, "端午节", "公休"},
        {8, 29, "七夕节", "传统"},
        {9, 6, "中元节", "传统"},
        {10, 6, "中秋节", "公休"},
        {10, 29, "重阳节", "传统"},
        {11, 20, "寒衣节", "传统"},
        {12, 4, "下元节", "传统"},
    });
    for (const std::string &row : lunar)
        EXPECT_NE(std::find(list.begin(), list.end(), row), list.end()) << row;
    for (const std::string &row : texts({{5, 11, "母亲节", "纪念日"}, {6, 15, "父亲节", "纪念日"}}))
        EXPECT_NE(std::find(list.begin(), list.end(), row), list.end()) << row;
    EXPECT_EQ(list.size(), 29u); // 15 lunar, 寒食节 and 清明节, 3 other holidays, 9 observances
}

TEST(Festivals, TermsCarryTheirMomentsAndTheListIsSorted) {
    const auto list = festivalsOfYear(2024);
    int terms = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(daysSince1901(list[i - 1].date.year, list[i - 1].date.month, list[i - 1].date.day),
                      daysSince1901(list[i].date.year, list[i].date.month, list[i].date.day));
        }
        if (list[i].kind == FestivalKind::SolarTerm) {
            ++terms;
            EXPECT_EQ(list[i].date.day, list[i].moment.day);
        }
    }
    EXPECT_EQ(terms, 24);
}

// Holidays from their first years; the ends of the range keep to the calendar's days.
TEST(Festivals, FirstYearsAndRangeEnds) {
    auto kinds = [](int year) {
        std::map<std::string, std::string> m;
        for (const Festival &f : festivalsOfYear(year))
            m[f.name] = festivalKindName(f.kind);
        return m;
    };
    auto y1949 = kinds(1949), y2007 = kinds(2007), y2008 = kinds(2008);
    EXPECT_EQ(y1949.count("元旦"), 0u);
    EXPECT_EQ(y1949["春节"], "传统");
    EXPECT_EQ(kinds(1950)["春节"], "公休");
    EXPECT_EQ(y2007["端午节"], "传统");
    EXPECT_EQ(y2007.count("清明节"), 0u);
    EXPECT_EQ(y2008["端午节"], "公休");
    EXPECT_EQ(y2008["清明节"], "公休");

    const auto first = festivalsOfYear(kFirstLunarYear);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front().date, (GregorianDate{1900, 1, 31})); // 春节 1900; nothing of lunar 1899
    EXPECT_EQ(first.front().name, "春节");
    const auto last = festivalsOfYear(kLastLunarYear);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().date.year, 2100);
    EXPECT_TRUE(festivalsOfYear(1899).empty());
    EXPECT_TRUE(festivalsOfYear(2101).empty());
}
