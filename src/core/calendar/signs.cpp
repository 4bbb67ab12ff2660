#include "calendar/signs.h"

#include "calendar/chinese_calendar.h"

namespace divuza::calendar {

// The commentary part of each yearly-fortune text (yearly_fortune_texts.cpp).
const char *yearlyFortuneCommentary(int animal);

namespace {

const char *const kAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};

struct SignRow {
    const char *name;
    const char *english;
    int fromMonth, fromDay, toMonth, toDay;
};
const SignRow kSigns[12] = {
    {"白羊座", "Aries", 3, 21, 4, 20},       {"金牛座", "Taurus", 4, 21, 5, 20},
    {"双子座", "Gemini", 5, 21, 6, 21},      {"巨蟹座", "Cancer", 6, 22, 7, 22},
    {"狮子座", "Leo", 7, 23, 8, 22},         {"处女座", "Virgo", 8, 23, 9, 22},
    {"天平座", "Libra", 9, 23, 10, 22},      {"天蝎座", "Scorpio", 10, 23, 11, 21},
    {"射手座", "Sagittarius", 11, 22, 12, 21}, {"魔蝎座", "Capricorn", 12, 22, 1, 19},
    {"水瓶座", "Aquarius", 1, 20, 2, 18},    {"双鱼座", "Pisces", 2, 19, 3, 20},
};

// Conception table: for ages 18..45 (虚岁) and lunar months 1..12, B = boy, G = girl.
const char *const kConception[28] = {
    "GBGBBBBBBBBB", "BGBGGBBBBBGG", "GBGBBBBBBGBB", "BGGGGGGGGGGG", "GBBGBGGBGGGG", "BBGBBBBBBBBG", "BGBBGBBGGGGG",
    "GBBGGBGBBBBB", "BGBGGBGBGGGG", "GBGBGGBBBBGB", "BGBGGGBBBBGG", "GBGGGBBBBGGG", "BGGGGGGGGGBB", "BGBGGGGGGGGB",
    "BGBGGGGGGGGB", "GBGBGGGBGGGB", "BGBGGGGGGGBB", "BBGBGGGBGGBB", "GBBGBGGGBBBB", "BGBBGBGBBBBB", "GBGBBGBGBGBG",
    "BGBBBGGBGBGG", "GBGBGBBGBGBG", "BGBGBGBGBBGB", "GBGBGBGBBGBG", "BGBGBGBGBBBB", "BBGBBBGBGBGG", "GBBGGGBGBGBB",
};
const char *const kMonthNames[12] = {"一月", "二月", "三月", "四月", "五月", "六月",
                                     "七月", "八月", "九月", "十月", "十一月", "十二月"};

std::string monthsOf(int age, char sex) {
    std::string out;
    for (int m = 0; m < 12; ++m)
        if (age > 45 || kConception[age - 18][m] == sex) {
            if (!out.empty())
                out += " ";
            out += kMonthNames[m];
        }
    return out;
}

bool before(int m1, int d1, int m2, int d2) { return m1 < m2 || (m1 == m2 && d1 < d2); }

std::string spanLine(int year) {
    const DateTime a = solarTermMoment(year, 1);
    const DateTime b = solarTermMoment(year + 1, 1);
    auto part = [](const DateTime &t) {
        return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日" +
               std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
    };
    return part(a) + "至" + part(b);
}

} // namespace

std::optional<std::string> englishSignName(std::string_view text) {
    for (const SignRow &s : kSigns) {
        const std::string_view name = s.english;
        bool same = name.size() == text.size();
        for (std::size_t i = 0; same && i < name.size(); ++i)
            same = (name[i] | 0x20) == (text[i] | 0x20);
        if (same)
            return std::string(name);
    }
    return std::nullopt;
}

Constellation ConstellationOf(int month, int day) {
    for (int i = 0; i < 12; ++i) {
        const SignRow &s = kSigns[i];
        const bool afterStart = !before(month, day, s.fromMonth, s.fromDay);
        const bool beforeEnd = !before(s.toMonth, s.toDay, month, day);
        const bool inside = s.fromMonth <= s.toMonth ? afterStart && beforeEnd : afterStart || beforeEnd;
        if (inside)
            return Constellation{s.name, i + 1, s.english};
    }
    return Constellation{};
}

std::vector<std::string> yearlyFortuneItems() {
    std::vector<std::string> items;
    for (const char *a : kAnimals)
        items.push_back(std::string("生肖") + a + "的2015年的运程 ");
    return items;
}

std::string zodiacAnimal(int branch) {
    return branch >= 1 && branch <= 12 ? kAnimals[branch - 1] : "";
}

int animalIndex(const std::string &animal) {
    for (int i = 0; i < 12; ++i)
        if (animal == kAnimals[i])
            return i;
    return -1;
}

std::string yearlyFortuneTextOf(int animal) {
    if (animal < 0 || animal > 11)
        return {};
    std::string text = std::string("属") + kAnimals[animal] + "人出生年月份\r\n";
    // the animal's years from the 1920s to the 2000s: 1924 is a rat year
    for (int year = 1920 + (4 + animal) % 12; year <= 2009; year += 12)
        text += spanLine(year) + "\r\n";
    text += "\r\n";
    text += yearlyFortuneCommentary(animal);
    return text;
}

std::optional<std::string> yearlyFortuneText(const std::string &item) {
    const auto items = yearlyFortuneItems();
    for (int i = 0; i < 12; ++i)
        if (items[i] == item)
            return yearlyFortuneTextOf(i);
    return std::nullopt;
}

std::string conceptionAnswer(const std::string &age, const std::string &wish) {
    if (age.size() != 2 || age[0] < '0' || age[0] > '9' || age[1] < '0' || age[1] > '9')
        return {};
    const int a = (age[0] - '0') * 10 + (age[1] - '0');
    if (a < 18 || a > 45)
        return {};
    char sex;
    if (wish == "小王子")
        sex = 'B';
    else if (wish == "小公主")
        sex = 'G';
    else
        return {};
    return "您如果想生个" + wish + "，那么建议您在农历 今年 ：" + monthsOf(a, sex) + "   明年：" + monthsOf(a + 1, sex) +
           "  怀孕的话机会比较大！";
}

std::string conceptionReply(const std::string &name, const std::string &age, const std::string &wish) {
    const std::string greeting = name.empty() ? std::string("亲爱的网友,你好") : "亲爱的" + name + ",你好";
    return greeting + "\r\n" + conceptionAnswer(age, wish);
}

} // namespace divuza::calendar
