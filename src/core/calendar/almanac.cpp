// The day almanac and the year table, by the traditional rules as published:
// - 建除十二值星 (《淮南子·天文训》; 《协纪辨方书》卷四): 建 falls on the day whose branch is the
//   month's branch, the months counted from the 节 days (立春 寅 … 小寒 丑); the officers then follow
//   the day branches in the order 建 除 满 平 定 执 破 危 成 收 开 闭, so on a 节 day one repeats.
// - 黄道黑道十二神 (《协纪辨方书》卷四, the verse 寅申需加子, 卯酉却在寅, 辰戌龙位上, 巳亥午中寻,
//   子午临申地, 丑未戌上行): 青龙 stands on that branch and 明堂 天刑 朱雀 金匮 天德 白虎 玉堂 天牢 玄武
//   司命 勾陈 follow; 青龙 明堂 金匮 天德 玉堂 司命 are 黄道, the others 黑道.
// - 冲: the branch six places on (地支六冲), named with the pair six places back in the cycle (its
//   stem the one the day's stem overcomes, 甲日冲戊); 煞: 申子辰 煞南, 寅午戌 煞北, 亥卯未 煞西,
//   巳酉丑 煞东 (the 三合 frames).
// - 黄道吉日: a 黄道 day whose officer is one of 除 定 执 危 成 开, the good officers of the verse
//   建满平收黑，除危定执黄，成开皆可用，闭破不相当.
// - 纳音: the sixty-pair 纳音五行 of 《三命通会·论纳音取象》 (甲子乙丑海中金 … 壬戌癸亥大海水).
// 宜/忌 lists are not given: no published rule set is implemented here in whole.
#include "calendar/almanac.h"

#include <algorithm>

namespace divuza::calendar {
namespace {

const char *const kOfficers[12] = {"建", "除", "满", "平", "定", "执", "破", "危", "成", "收", "开", "闭"};
const char *const kSpirits[12] = {"青龙", "明堂", "天刑", "朱雀", "金匮", "天德",
                                  "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈"};
const bool kYellow[12] = {true, true, false, false, true, true, false, true, false, false, true, false};
const bool kGoodOfficer[12] = {false, true, false, false, true, true, false, true, true, false, true, false};
const char *const kDirections[4] = {"东", "南", "西", "北"};
const char *const kAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
// One name for each two pairs, 甲子乙丑 first.
const char *const kNayin[30] = {"海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土",
                                "白蜡金", "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金",
                                "山下火", "平地木", "壁上土", "金箔金", "覆灯火", "天河水", "大驿土", "钗钏金",
                                "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};

int wrap12(int n) {
    return ((n - 1) % 12 + 12) % 12 + 1;
}

bool notAfter(const DateTime &term, int month, int day) {
    return term.month < month || (term.month == month && term.day <= day);
}

// The month branch of a day by the 节 dates: the latest 节 on or before the day.
int monthBranchOfDay(int year, int month, int day) {
    for (int c = 23; c >= 1; c -= 2)
        if (notAfter(termMomentByCalendarOrder(year, c), month, day))
            return wrap12((c - 1) / 2 + 2); // 小寒 丑, 立春 寅 … 大雪 子
    return 1;                               // before 小寒: the 子 month of last year's 大雪
}

} // namespace

bool almanacOf(int year, int month, int day, DayAlmanac &out) {
    if (checkCalendarDate(year, month, day) != DateCheck::Ok)
        return false;
    DayAlmanac a;
    a.date = GregorianDate{year, month, day};
    solarToLunar(year, month, day, a.lunar);
    // 1901-01-01 is 己卯 (16).
    a.dayPillar = static_cast<int>(((daysSince1901(year, month, day) + 15) % 60 + 60) % 60) + 1;
    const int monthBranch = monthBranchOfDay(year, month, day);
    a.yearPillar = yearGanzhiOf(year);
    if (!notAfter(solarTermMoment(year, 1), month, day))
        a.yearPillar = a.yearPillar == 1 ? 60 : a.yearPillar - 1;
    const int yinStem = (stemOf(a.yearPillar) - 1) % 5 * 2 + 3; // 甲己之年丙作首
    a.monthPillar = ganzhiIndex((yinStem - 1 + (monthBranch - 3 + 12) % 12) % 10 + 1, monthBranch);
    const int dayBranch = branchOf(a.dayPillar);
    a.officer = (dayBranch - monthBranch + 12) % 12;
    const int dragon = wrap12(2 * (monthBranch - 3) + 1); // 寅 month: 青龙 on 子
    a.spirit = (dayBranch - dragon + 12) % 12;
    a.yellowPath = kYellow[a.spirit];
    a.clash = (a.dayPillar + 53) % 60 + 1; // six pairs back
    constexpr int kSha[4] = {1, 0, 3, 2};  // 子辰申 南, 丑巳酉 东, 寅午戌 北, 卯未亥 西
    a.shaDirection = kSha[(dayBranch - 1) % 4];
    a.auspicious = a.yellowPath && kGoodOfficer[a.officer];
    out = a;
    return true;
}

std::string officerName(int officer) {
    return officer >= 0 && officer < 12 ? kOfficers[officer] : "";
}
std::string spiritName(int spirit) {
    return spirit >= 0 && spirit < 12 ? kSpirits[spirit] : "";
}
std::string pathName(bool yellowPath) {
    return yellowPath ? "黄道" : "黑道";
}
std::string directionName(int direction) {
    return direction >= 0 && direction < 4 ? kDirections[direction] : "";
}

std::string clashText(const DayAlmanac &a) {
    if (a.clash == 0)
        return {};
    return std::string(kAnimals[branchOf(a.clash) - 1]) + "(" + ganzhiName(a.clash) + ")";
}

std::string verdictText(const DayAlmanac &a) {
    if (a.auspicious)
        return "黄道吉日";
    if (a.yellowPath)
        return "黄道日，但值" + officerName(a.officer) + "，不是黄道吉日";
    return "黑道日（" + spiritName(a.spirit) + "），不是黄道吉日";
}

std::vector<DayAlmanac> almanacRange(const GregorianDate &from, const GregorianDate &to, bool goodOnly) {
    std::vector<DayAlmanac> days;
    const GregorianDate &lo = kFirstCalendarDate, &hi = kLastCalendarDate;
    const long first =
        std::max(daysSince1901(from.year, from.month, from.day), daysSince1901(lo.year, lo.month, lo.day));
    const long last = std::min(daysSince1901(to.year, to.month, to.day), daysSince1901(hi.year, hi.month, hi.day));
    for (long n = first; n <= last; ++n) {
        DayAlmanac a;
        if (almanacOf(dateFromDays1901(n), a) && (!goodOnly || a.auspicious))
            days.push_back(a);
    }
    return days;
}

std::string nayinName(GanzhiIndex pair) {
    return pair >= 1 && pair <= 60 ? kNayin[(pair - 1) / 2] : "";
}

bool yearInfoOf(int year, YearInfo &out) {
    if (year < kFirstLunarYear || year > kLastLunarYear)
        return false;
    YearInfo y;
    y.year = year;
    y.ganzhi = yearGanzhiOf(year);
    y.branch = branchOf(y.ganzhi);
    y.lichun = solarTermMoment(year, 1);
    lunarToSolar(LunarDate{year, 1, 1, false}, y.newYear);
    out = y;
    return true;
}

} // namespace divuza::calendar
