// Ziwei chart computation: the palaces, the bureau, the decades and the placement of the stars.
// Every rule is a fixed table or modular arithmetic on branch numbers (1 = 子 … 12 = 亥).
#include "ziwei/ziwei.h"

#include <cstring>

namespace divuza::ziwei {
namespace {

constexpr const char kStems[] = "甲乙丙丁戊己庚辛壬癸";
constexpr const char kBranches[] = "子丑寅卯辰巳午未申酉戌亥";

// Branch numbers by name, for the rules below.
enum Branch : int { Zi = 1, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };

// Catalogue numbers of the stars.
// clang-format off
enum Star : int {
    ZiWei = 1, TianJi, TaiYang, WuQu, TianTong, LianZhen, TianFu, TaiYin, TanLang, JuMen, TianXiang, TianLiang,
    QiSha, PoJun, ZuoFu, YouBi, WenChang, WenQu, HuoXing, LingXing, TianKui, TianYue, TianMa, LuCun, QingYang,
    TuoLuo, HongLuan, TianXi, TianXing, TianYao, XianChi, TianGuan, TianFuBlessing, LongChi, FengGe, TianDe,
    JieShen, TianKu, TianXu, GuChen, GuaSu, HuaGai, JieSha, YueDe, FeiLian, DaHao, PoSui, TianWu, TianYueMonth,
    YinSha, DiKong, DiJie, TaiFu, FengGao, SanTai, BaZuo, EnGuang, TianGui, TianShang, TianShi, TianCai,
    TianShou, TianKong
};
// clang-format on

constexpr const char *kStarNames[kStarCount + 1] = {
    "",     "紫微", "天机", "太阳", "武曲", "天同", "廉贞", "天府", "太阴", "贪狼", "巨门", "天相", "天梁",
    "七杀", "破军", "左辅", "右弼", "文昌", "文曲", "火星", "铃星", "天魁", "天钺", "天马", "禄存", "擎羊",
    "陀罗", "红鸾", "天喜", "天刑", "天姚", "咸池", "天官", "天福", "龙池", "凤阁", "天德", "解神", "天哭",
    "天虚", "孤辰", "寡宿", "华盖", "劫杀", "月德", "蜚廉", "大耗", "破碎", "天巫", "天月", "阴杀", "地空",
    "地劫", "台辅", "封诰", "三台", "八座", "恩光", "天贵", "天伤", "天使", "天才", "天寿", "天空"};

constexpr const char *kPalaceNames[12] = {"命  宫", "父母宫", "福德宫", "田宅宫", "事业宫", "奴仆宫",
                                          "迁移宫", "疾厄宫", "财帛宫", "子女宫", "夫妻宫", "兄弟宫"};

// 五行局 by the pair of stems (甲乙 … 壬癸) and the pair of branches (子丑 … 戌亥) of the life palace.
constexpr const char *kBureau[5][6] = {
    {"金四局(海中金)", "水二局(大溪水)", "火六局(覆灯火)", "金四局(沙中金)", "水二局(泉中水)", "火六局(山头火)"},
    {"水二局(涧下水)", "火六局(炉中火)", "土五局(沙中土)", "水二局(天河水)", "火六局(山下火)", "土五局(屋上土)"},
    {"火六局(霹雳火)", "土五局(城头土)", "木三局(大林木)", "火六局(天上火)", "土五局(大驿土)", "木三局(平地木)"},
    {"土五局(壁上土)", "木三局(松柏木)", "金四局(白蜡金)", "土五局(路傍土)", "木三局(石榴木)", "金四局(钗钏金)"},
    {"木三局(桑柘木)", "金四局(金箔金)", "水二局(长流水)", "木三局(杨柳木)", "金四局(剑锋金)", "水二局(大海水)"},
};

// 命主 by the life palace's branch, 身主 by the year branch (子 … 亥).
constexpr const char *kMingZhu[12] = {"贪狼星", "巨门星", "禄存星", "文曲星", "廉贞星", "武曲星",
                                      "破军星", "武曲星", "廉贞星", "文曲星", "禄存星", "巨门星"};
constexpr const char *kShenZhu[12] = {"铃  星", "天相星", "天梁星", "天同星", "文昌星", "天机星",
                                      "火  星", "天相星", "天梁星", "天同星", "文昌星", "天机星"};

// 紫微 by bureau 2..6 and lunar day 1..30. Four cells (金四局 22, 土五局 16 and 28, 火六局 20) hold 申
// where the usual construction gives 酉; this table is what the chart follows.
constexpr const char *kZiweiByDay[5] = {
    "丑寅寅卯卯辰辰巳巳午午未未申申酉酉戌戌亥亥子子丑丑寅寅卯卯辰", // 水二局
    "辰丑寅巳寅卯午卯辰未辰巳申巳午酉午未戌未申亥申酉子酉戌丑戌亥", // 木三局
    "亥辰丑寅子巳寅卯丑午卯辰寅未辰巳卯申巳午辰申午未巳戌未申午亥", // 金四局
    "午亥辰丑寅未子巳寅卯申丑午卯辰申寅未辰巳戌卯申巳午亥辰申午未", // 土五局
    "酉午亥辰丑寅戌未子巳寅卯亥申丑午卯辰子申寅未辰巳丑戌卯申巳午", // 火六局
};

// Stars placed by the year stem 甲 … 癸.
constexpr const char *kByYearStem[5] = {
    "丑子亥亥丑子丑午卯卯", // 天魁
    "未申酉酉未申未寅巳巳", // 天钺
    "寅卯巳午巳午申酉亥子", // 禄存
    "未辰巳寅卯酉亥酉戌午", // 天官
    "酉申子亥卯寅午巳午巳", // 天福
};
constexpr int kByYearStemStar[5] = {TianKui, TianYue, LuCun, TianGuan, TianFuBlessing};

// 四化 by the year stem 甲 … 癸: the star that receives 禄, 权, 科, 忌.
constexpr const char *kTransformations[4] = {
    "廉贞天机天同太阴贪狼武曲太阳巨门天梁破军", // 禄
    "破军天梁天机天同太阴贪狼武曲太阳紫微巨门", // 权
    "武曲紫微文昌天机右弼天梁太阴文曲左辅太阴", // 科
    "太阳太阴廉贞巨门天机文曲天同文昌武曲贪狼", // 忌
};
constexpr const char *kTransformationWords[4] = {"禄", "权", "科", "忌"};

// Stars placed by the year branch 子 … 亥.
constexpr const char *kByYearBranch[7] = {
    "寅寅巳巳巳申申申亥亥亥寅", // 孤辰
    "戌戌丑丑丑辰辰辰未未未戌", // 寡宿
    "辰丑戌未辰丑戌未辰丑戌未", // 华盖
    "巳寅亥申巳寅亥申巳寅亥申", // 劫杀
    "申酉戌巳午未寅卯辰亥子丑", // 蜚廉
    "未午酉申亥戌丑子卯寅巳辰", // 大耗
    "巳丑酉巳丑酉巳丑酉巳丑酉", // 破碎
};
constexpr int kByYearBranchStar[7] = {GuChen, GuaSu, HuaGai, JieSha, FeiLian, DaHao, PoSui};

// Stars placed by the lunar month 1 … 12.
constexpr const char *kByMonth[3] = {
    "巳申寅亥巳申寅亥巳申寅亥", // 天巫
    "戌巳辰寅未卯亥未寅午戌寅", // 天月
    "寅子戌申午辰寅子戌申午辰", // 阴杀
};
constexpr int kByMonthStar[3] = {TianWu, TianYueMonth, YinSha};

// Brightness of stars 1..26 by branch 子 … 亥; two spaces is a blank entry, and 破军 at 巳 has the
// ideographic space, which is as wide.
constexpr const char *kBrightness[26] = {
    "平庙庙旺陷旺庙庙旺平  旺", // 紫微
    "庙陷旺旺庙平庙陷平旺庙平", // 天机
    "陷陷旺庙旺旺庙平    陷陷", // 太阳
    "旺庙  陷庙平旺庙平旺庙平", // 武曲
    "旺陷  庙平庙陷陷旺平平庙", // 天同
    "平旺庙  旺陷平庙庙平旺陷", // 廉贞
    "庙庙庙平庙平旺庙平陷庙旺", // 天府
    "庙庙  陷  陷陷平平旺旺庙", // 太阴
    "旺庙平旺庙陷旺庙平平庙陷", // 贪狼
    "旺旺庙庙平平旺陷庙庙旺旺", // 巨门
    "庙庙庙陷旺平旺  庙陷  平", // 天相
    "庙旺庙庙旺陷庙旺陷旺旺陷", // 天梁
    "旺庙庙陷旺平旺旺庙  庙平", // 七杀
    "庙旺陷旺旺　庙庙陷陷旺平", // 破军
    "旺庙庙陷庙平旺庙平陷庙  ", // 左辅
    "庙庙旺陷庙平旺庙  陷庙平", // 右弼
    "旺庙陷平旺庙陷平旺庙陷旺", // 文昌
    "庙庙平旺庙庙陷旺平庙陷旺", // 文曲
    "平旺庙平  旺庙  陷陷庙平", // 火星
    "陷陷庙庙旺旺庙旺旺陷庙庙", // 铃星
    "旺旺  庙    庙        旺", // 天魁
    "    旺    旺  旺庙庙    ", // 天钺
    "    旺    平    旺    平", // 天马
    "旺  庙旺  庙旺  庙旺  庙", // 禄存
    "陷庙  陷庙  平庙  陷庙  ", // 擎羊
    "  庙陷  庙陷  庙陷  庙陷", // 陀罗
};

constexpr const char *kSuiqian[12] = {"太岁", "晦气", "丧门", "贯索", "官符", "小耗",
                                      "岁破", "龙德", "白虎", "天德", "吊客", "病符"};
constexpr const char *kBoshi[12] = {"博士", "力士", "青龙", "小耗", "将军", "奏书",
                                    "飞廉", "喜神", "病符", "大耗", "伏兵", "官符"};
constexpr const char *kStages[12] = {"长生", "沐浴", "冠带", "临官", "帝旺", "  衰",
                                     "  病", "  死", "  墓", "  绝", "  胎", "  养"};

int wrap12(int x) {
    return ((x - 1) % 12 + 12) % 12 + 1;
}
int wrap10(int x) {
    return ((x - 1) % 10 + 10) % 10 + 1;
}
int wrapRange(int x, int n) {
    return ((x - 1) % n + n) % n + 1;
}

int branchNumber(const char *unit) {
    for (int b = 0; b < 12; ++b)
        if (std::memcmp(kBranches + 2 * b, unit, 2) == 0)
            return b + 1;
    return 0;
}

int starNumber(const char *unit4) {
    for (int s = 1; s <= kStarCount; ++s)
        if (std::memcmp(kStarNames[s], unit4, 4) == 0)
            return s;
    return 0;
}

// The tables above as numbers, decoded once.
struct Tables {
    int ziwei[5][30];
    int byYearStem[5][10];
    int transformations[4][10];
    int byYearBranch[7][12];
    int byMonth[3][12];

    Tables() {
        for (int r = 0; r < 5; ++r)
            for (int d = 0; d < 30; ++d)
                ziwei[r][d] = branchNumber(kZiweiByDay[r] + 2 * d);
        for (int r = 0; r < 5; ++r)
            for (int s = 0; s < 10; ++s)
                byYearStem[r][s] = branchNumber(kByYearStem[r] + 2 * s);
        for (int r = 0; r < 4; ++r)
            for (int s = 0; s < 10; ++s)
                transformations[r][s] = starNumber(kTransformations[r] + 4 * s);
        for (int r = 0; r < 7; ++r)
            for (int b = 0; b < 12; ++b)
                byYearBranch[r][b] = branchNumber(kByYearBranch[r] + 2 * b);
        for (int r = 0; r < 3; ++r)
            for (int m = 0; m < 12; ++m)
                byMonth[r][m] = branchNumber(kByMonth[r] + 2 * m);
    }
};

const Tables &tables() {
    static const Tables t;
    return t;
}

} // namespace

std::string stemText(int stem) {
    return stem >= 1 && stem <= 10 ? std::string(kStems + 2 * (stem - 1), 2) : "";
}
std::string branchText(int branch) {
    return branch >= 1 && branch <= 12 ? std::string(kBranches + 2 * (branch - 1), 2) : "";
}
std::string starName(int number) {
    return number >= 1 && number <= kStarCount ? kStarNames[number] : "";
}

ZiweiChart computeZiweiChart(const ZiweiRequest &request, const ZiweiCalendarFacts &facts) {
    const Tables &t = tables();
    ZiweiChart c;
    c.year = request.year;
    c.month = request.month;
    c.day = request.day;
    c.hour = request.hour;
    c.minute = request.minute;
    c.female = request.female;
    c.chartLevel = request.chartLevel < 0 ? 0 : request.chartLevel > 3 ? 3 : request.chartLevel;
    c.starDetail = request.starDetail < 0 ? 0 : request.starDetail > 3 ? 3 : request.starDetail;
    c.pillars = facts.pillars;

    // Calendar: the year from the lunar new year, the day from the civil date, the hour from the hour pillar.
    c.lunarYear = facts.lunarYear;
    c.lunarMonth = wrap12(facts.lunarMonth); // a leap month counts as the month of its number
    c.lunarDay = wrapRange(facts.lunarDay, 30);
    c.leap = facts.leap;
    c.yearStem = wrap10(facts.lunarYear - 3);
    c.yearBranch = wrap12(facts.lunarYear - 3);
    c.hourBranch = wrap12(facts.pillars[3]);
    const int month = c.lunarMonth, day = c.lunarDay, hourB = c.hourBranch;
    const int yStem = c.yearStem, yBranch = c.yearBranch;
    const bool forward = (yStem % 2 == 1) != c.female; // 阳男阴女 run forward

    // Palace stems (五虎遁): 寅 starts at 丙, 戊, 庚, 壬, 甲 for 甲己, 乙庚, 丙辛, 丁壬, 戊癸 years.
    const int yinStem = wrap10(2 * ((yStem - 1) % 5) + 3);
    for (int b = Yin; b <= Hai; ++b)
        c.palaces[b].stem = wrap10(yinStem + b - Yin);
    c.palaces[Zi].stem = c.palaces[Yin].stem;
    c.palaces[Chou].stem = c.palaces[Mao].stem;

    // Life and body palaces and the palace names.
    c.mingPalace = wrap12(Yin + (month - 1) - (hourB - 1));
    c.shenPalace = wrap12(Yin + (month - 1) + (hourB - 1));
    for (int k = 0; k < 12; ++k)
        c.palaces[wrap12(c.mingPalace + k)].name = kPalaceNames[k];
    std::string &bodyName = c.palaces[c.shenPalace].name;
    bodyName = bodyName.substr(0, 2) + "◆身";

    // Bureau.
    const int mingStem = c.palaces[c.mingPalace].stem;
    const int stemPair = (mingStem - (mingStem % 2 == 0 ? 1 : 0) + 1) / 2;       // 1 = 甲乙 … 5 = 壬癸
    const int branchPair = (c.mingPalace + (c.mingPalace % 2 == 1 ? 1 : 0)) / 2; // 1 = 子丑 … 6 = 戌亥
    c.bureauText = kBureau[stemPair - 1][branchPair - 1];
    const std::string element = c.bureauText.substr(0, 2);
    c.bureauNumber = element == "水" ? 2 : element == "木" ? 3 : element == "金" ? 4 : element == "土" ? 5 : 6;

    // Ten-year periods, each text 7 bytes.
    for (int k = 0; k < 12; ++k) {
        const int a = c.bureauNumber + 10 * k;
        std::string text = std::to_string(a) + "-" + std::to_string(a + 9) + "    ";
        text.resize(7);
        c.palaces[wrap12(c.mingPalace + (forward ? k : -k))].decade = std::move(text);
    }

    c.mingZhu = kMingZhu[c.mingPalace - 1];
    c.shenZhu = kShenZhu[yBranch - 1];

    int pos[kStarCount + 1] = {};
    // The 紫微 and 天府 series.
    const int z = t.ziwei[c.bureauNumber - 2][day - 1];
    pos[ZiWei] = z;
    pos[TianJi] = wrap12(z - 1);
    pos[TaiYang] = wrap12(z - 3);
    pos[WuQu] = wrap12(z - 4);
    pos[TianTong] = wrap12(z - 5);
    pos[LianZhen] = wrap12(z - 8);
    const int f = wrap12(6 - z);
    pos[TianFu] = f;
    pos[TaiYin] = wrap12(f + 1);
    pos[TanLang] = wrap12(f + 2);
    pos[JuMen] = wrap12(f + 3);
    pos[TianXiang] = wrap12(f + 4);
    pos[TianLiang] = wrap12(f + 5);
    pos[QiSha] = wrap12(f + 6);
    pos[PoJun] = wrap12(f + 10);

    // The other stars of every chart.
    pos[ZuoFu] = wrap12(Chen + (month - 1));
    pos[YouBi] = wrap12(Xu - (month - 1));
    pos[WenChang] = wrap12(Xu - (hourB - 1));
    pos[WenQu] = wrap12(Chen + (hourB - 1));
    const int group = (yBranch % 4 == 0) ? 4 : yBranch % 4; // 1 申子辰, 2 巳酉丑, 3 寅午戌, 4 亥卯未
    constexpr int fireStart[5] = {0, Yin, Mao, Chou, You};
    pos[HuoXing] = wrap12(fireStart[group] + hourB - 1);
    pos[LingXing] = wrap12((group == 3 ? Mao : Xu) + hourB - 1);
    for (int r = 0; r < 3; ++r)
        pos[kByYearStemStar[r]] = t.byYearStem[r][yStem - 1];
    pos[QingYang] = wrap12(pos[LuCun] + 1);
    pos[TuoLuo] = wrap12(pos[LuCun] - 1);
    constexpr int horse[4] = {Hai, Shen, Si, Yin}; // by month mod 4: 4 8 12 → 亥, 1 5 9 → 申, …
    pos[TianMa] = horse[month % 4];

    for (int s = 1; s <= kStarCount; ++s)
        c.stars[s].label = kStarNames[s];
    for (int r = 0; r < 4; ++r)
        c.stars[t.transformations[r][yStem - 1]].label += kTransformationWords[r];

    int lastStar = TuoLuo;
    if (c.chartLevel >= SimpleChart) {
        pos[HongLuan] = wrap12(Mao - (yBranch - 1));
        pos[TianXi] = wrap12(pos[HongLuan] + 6);
        pos[TianXing] = wrap12(You + (month - 1));
        pos[TianYao] = wrap12(pos[TianXing] + 4);
        constexpr int peachBlossom[5] = {0, You, Wu, Mao, Zi};
        pos[XianChi] = peachBlossom[group];
        lastStar = XianChi;
    }
    if (c.chartLevel >= CommonChart) {
        for (int r = 3; r < 5; ++r)
            pos[kByYearStemStar[r]] = t.byYearStem[r][yStem - 1];
        pos[LongChi] = wrap12(Chen + (yBranch - 1));
        pos[FengGe] = wrap12(Xu - (yBranch - 1));
        pos[TianDe] = wrap12(You + (yBranch - 1));
        pos[JieShen] = wrap12(Xu - (yBranch - 1));
        pos[TianKu] = wrap12(Wu - (yBranch - 1));
        pos[TianXu] = wrap12(Wu + (yBranch - 1));
        pos[YueDe] = wrap12(Si + (yBranch - 1));
        for (int r = 0; r < 7; ++r)
            pos[kByYearBranchStar[r]] = t.byYearBranch[r][yBranch - 1];
        for (int r = 0; r < 3; ++r)
            pos[kByMonthStar[r]] = t.byMonth[r][month - 1];
        pos[DiKong] = wrap12(Hai - (hourB - 1));
        pos[DiJie] = wrap12(Hai + (hourB - 1));
        pos[TaiFu] = wrap12(Wu + (hourB - 1));
        pos[FengGao] = wrap12(Yin + (hourB - 1));
        pos[SanTai] = wrap12(pos[ZuoFu] + (day - 1));
        pos[BaZuo] = wrap12(pos[YouBi] - (day - 1));
        pos[EnGuang] = wrap12(pos[WenChang] + (day - 2));
        pos[TianGui] = wrap12(pos[WenQu] + (day - 2));
        pos[TianShang] = wrap12(c.mingPalace + (forward ? 5 : 7));
        pos[TianShi] = wrap12(c.mingPalace + (forward ? 7 : 5));
        pos[TianCai] = wrap12(c.mingPalace + (yBranch - 1));
        pos[TianShou] = wrap12(c.shenPalace + (yBranch - 1));
        lastStar = TianShou;
    }
    if (c.chartLevel >= FullChart) {
        for (int k = 0; k < 12; ++k) {
            c.palaces[wrap12(yBranch + k)].suiqian = kSuiqian[k];
            c.palaces[wrap12(pos[LuCun] + (forward ? k : -k))].boshi = kBoshi[k];
        }
    }

    if (c.starDetail >= WithStages) {
        // 截空: the pair by year stem; the yin stems exchange 正空 and 傍空.
        const int first = 9 - 2 * ((yStem - 1) % 5); // 甲己 申, 乙庚 午, 丙辛 辰, 丁壬 寅, 戊癸 子
        c.zhengKong = yStem % 2 == 1 ? first : first + 1;
        c.pangKong = yStem % 2 == 1 ? first + 1 : first;
        constexpr int stageStart[7] = {0, 0, Shen, Hai, Si, Shen, Yin};
        for (int k = 0; k < 12; ++k)
            c.palaces[wrap12(stageStart[c.bureauNumber] + k)].changsheng = kStages[k];
    }
    const int brightUpTo = c.starDetail >= HelperBrightness ? TuoLuo : c.starDetail >= MainBrightness ? PoJun : 0;
    for (int s = 1; s <= brightUpTo; ++s)
        c.stars[s].label.append(kBrightness[s - 1] + 2 * (pos[s] - 1), 2);

    // Distribution: every placed star's label into its palace, in catalogue order.
    for (int b = 1; b <= 12; ++b)
        c.palaces[b].stars.reserve(16);
    for (int s = 1; s <= lastStar; ++s) {
        c.stars[s].position = pos[s];
        c.palaces[pos[s]].stars.push_back(c.stars[s].label);
    }
    return c;
}

} // namespace divuza::ziwei
