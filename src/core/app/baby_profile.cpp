/*
 * Checks, adjusts and stores the baby profile that the naming page holds. checkProfile and
 * checkElementCount return the first failed rule as a GBK message together with the control to
 * focus. elementNotice gives a warning when element choices are in use, and applyAutoMatch ticks
 * element boxes from a favourable-elements text. The write functions store each field under a
 * fixed key in the settings section, with booleans as 是 or 否. The read functions take the current
 * profile by value and return it with the stored keys laid over it. Byte counts here assume GBK,
 * where a Chinese character takes two bytes.
 */
#include "app/baby_profile.h"

#include "calendar/birth_chart.h"
#include "text/gbk_text.h"
#include <cstdlib>

namespace divuza::app {
namespace {

const char *const kElements[kElementCount] = {"金", "木", "水", "火", "土"};
// The INI keys for the element boxes are the element names themselves, kept as a table separate
// from the display names.
const char *const kElementKeys[kElementCount] = {"金", "木", "水", "火", "土"};

const char *yesNo(bool b) {
    return b ? "是" : "否";
}

// Two bytes with a GBK lead byte of 0x81 or more count as one Chinese character, so an ASCII
// letter or two characters fail.
bool isOneChineseCharacter(std::string_view s) {
    return s.size() == 2 && static_cast<unsigned char>(s[0]) >= 0x81;
}

// Any text other than 二字 or 四字, including an empty one, allows three elements.
size_t allowedElements(const std::string &nameLength) {
    if (nameLength == "二字")
        return 2;
    if (nameLength == "四字")
        return 4;
    return 3;
}

} // namespace

// The fixed character and position get values, but fixedOn stays false, so they have no effect
// until the box is ticked.
BabyProfile BabyProfile::defaults() {
    BabyProfile p;
    p.nameLength = "三字";
    p.year = "2014";
    p.month = p.day = p.hour = p.minute = "01";
    p.fixedPosition = "2";
    p.fixedCharacter = "玉";
    return p;
}

std::string nameLengthText(int characters) {
    switch (characters) {
    case 2:
        return "二字";
    case 3:
        return "三字";
    case 4:
        return "四字";
    }
    return {};
}

std::string elementName(int index) {
    return index >= 0 && index < kElementCount ? kElements[index] : "";
}

int elementIndex(std::string_view element) {
    for (int i = 0; i < kElementCount; ++i)
        if (element == kElements[i])
            return i;
    return -1;
}

std::optional<Refusal> checkProfile(const BabyProfile &p) {
    const std::string s = text::withoutSpaces(p.surname);
    // Surnames are measured in bytes: 2 is a single character and 4 a compound surname. Five or
    // more bytes are refused, and fewer than 2 count as missing.
    const bool compound = s.size() == 4;
    if (s.size() >= 5)
        return Refusal{"姓氏不能超过3个字", FocusControl::Surname};
    if (s.size() < 2)
        return Refusal{"请输入姓氏", FocusControl::Surname};
    // One Chinese character exactly: a stray letter would otherwise become part of every name.
    if (p.fixedOn && !isOneChineseCharacter(text::withoutSpaces(p.fixedCharacter)))
        return Refusal{"勾选自定义某字时，请输入一个汉字", FocusControl::FixedCharacter};
    // nameLength counts the whole name, surname included, so a compound surname already fills both
    // characters of a two-character name.
    if (p.nameLength == "二字" && compound)
        return Refusal{"复姓不可选择总长为两个字的名字", FocusControl::NameLength};
    if (p.nameLength == "二字" && p.fixedOn && (p.fixedPosition == "3" || p.fixedPosition == "4"))
        return Refusal{"名字总长为二字时，不可自定义第3或第4个字", FocusControl::FixedPosition};
    if (compound && p.nameLength == "四字" && p.fixedOn && p.fixedPosition == "4")
        return Refusal{"复姓取四字名字时，不可指定名字的第四个字", FocusControl::FixedPosition};
    // With a compound surname, the name's second character is the surname's own second character,
    // so it cannot be fixed.
    if (compound && p.fixedOn && p.fixedPosition == "2")
        return Refusal{"复姓时，不可指定名字的第2个字", FocusControl::FixedPosition};
    // An impossible or uncovered birth day would give an empty chart and wrong favourable elements.
    if (std::string refusal = calendar::birthDateRefusal(p.year, p.month, p.day, p.hour); !refusal.empty())
        return Refusal{std::move(refusal), FocusControl::BirthDay};
    return std::nullopt;
}

// Disabled boxes, ticked because of the surname, count too. For example, a 二字 name with three
// ticks gives 3 > 2 and is refused.
std::optional<Refusal> checkElementCount(const BabyProfile &p) {
    size_t ticked = 0;
    for (bool b : p.elements)
        ticked += b;
    if (ticked > allowedElements(p.nameLength))
        return Refusal{"可包含五行个数超过名字总个数，请重新选择！", FocusControl::None};
    return std::nullopt;
}

// Only enabled ticked boxes or automatic matching bring the notice. Ticks set from the surname
// leave their box disabled and do not.
std::optional<std::string> elementNotice(const BabyProfile &p) {
    bool used = p.autoMatch;
    for (int i = 0; i < kElementCount; ++i)
        used = used || (p.elements[i] && p.elementEnabled[i]);
    if (!used)
        return std::nullopt;
    return "选择包含五行或是自动匹配喜用神功能后，软件生成名字速度可能会变慢，名字数量可能变少，请知晓！";
}

// Enabled boxes are cleared first, so surname ticks on disabled boxes survive. Turning autoMatch
// off therefore leaves only those ticks.
void applyAutoMatch(BabyProfile &p, std::string_view favourable) {
    for (int i = 0; i < kElementCount; ++i)
        if (p.elementEnabled[i])
            p.elements[i] = false;
    if (!p.autoMatch)
        return;
    // Tries two bytes at each position, stepping two past a GBK lead byte but one past ASCII, so
    // separators are skipped and no match starts on a character's second byte. For 金,水 (5 bytes),
    // it matches 金 at 0, misses at 2, matches 水 at 3, and then stops since 5 + 2 > 5.
    for (size_t at = 0; at + 2 <= favourable.size();) {
        const int i = elementIndex(favourable.substr(at, 2));
        if (i >= 0)
            p.elements[i] = true;
        at += static_cast<unsigned char>(favourable[at]) >= 0x81 ? 2 : 1;
    }
}

namespace {
constexpr const char *kGenerationSection = "取名";
constexpr const char *kQualityFilterKey = "排除谐音不雅和不宜用字";
} // namespace

bool readQualityFilter(const IniFile &ini) {
    // A missing key reads as an empty string, which is not "0", so the filter is on by default.
    return ini.value(kGenerationSection, kQualityFilterKey) != "0";
}

void writeQualityFilter(IniFile &ini, bool on) {
    ini.set(kGenerationSection, kQualityFilterKey, on ? "1" : "0");
}

std::string savedSurname(const IniFile &ini) {
    return ini.value(kSettingsSection, "姓氏");
}

void writeProfile(IniFile &ini, const BabyProfile &p) {
    const char *sec = kSettingsSection;
    // IniFile::set appends a key it has not seen, so a file without these keys gets them in this
    // call order, while keys already present keep their place.
    ini.set(sec, "姓氏", text::withoutSpaces(p.surname));
    ini.set(sec, "几个字", p.nameLength);
    ini.set(sec, "性别", p.male ? "男" : "女");
    ini.set(sec, "年", p.year);
    ini.set(sec, "月", p.month);
    ini.set(sec, "日", p.day);
    ini.set(sec, "时", p.hour);
    ini.set(sec, "分", p.minute);
    ini.set(sec, "是否自定义", yesNo(p.fixedOn));
    ini.set(sec, "限定第几个字", p.fixedPosition);
    ini.set(sec, "限定字", text::withoutSpaces(p.fixedCharacter));
    for (int i = 0; i < kElementCount; ++i)
        ini.set(sec, kElementKeys[i], yesNo(p.elements[i]));
    ini.set(sec, "自动匹配喜用神", yesNo(p.autoMatch));
    ini.set(sec, "农历23时处理", yesNo(p.lateHourNextDay));
}

void writeMomentOptions(IniFile &ini, const BabyProfile &p) {
    const char *sec = kSettingsSection;
    ini.set(sec, "夏令时", yesNo(p.summerTime));
    ini.set(sec, "真太阳时", yesNo(p.trueSolar));
    ini.set(sec, "出生省份", p.birthProvince);
    ini.set(sec, "出生城市", p.birthCity);
    ini.set(sec, "出生经度", text::withoutSpaces(p.longitude));
    ini.set(sec, "时辰不详", yesNo(p.hourUnknown));
}

BabyProfile readMomentOptions(const IniFile &ini, BabyProfile p) {
    const char *sec = kSettingsSection;
    auto get = [&](const char *key) { return ini.value(sec, key); };
    // Summer time stays on unless the file says 否, so a missing key turns it on. 真太阳时 and 时辰不详
    // need an explicit 是.
    p.summerTime = get("夏令时") != "否";
    p.trueSolar = get("真太阳时") == "是";
    p.birthProvince = get("出生省份");
    p.birthCity = get("出生城市");
    p.longitude = get("出生经度");
    p.hourUnknown = get("时辰不详") == "是";
    return p;
}

void writeNamingOptions(IniFile &ini, const BabyProfile &p) {
    ini.set(kSettingsSection, "长辈姓名", p.elders);
    ini.set(kSettingsSection, "保留性别倾向相反的名字", yesNo(p.anySexLean));
    ini.set(kSettingsSection, "只列出搭配通顺的名字", yesNo(p.smoothPairsOnly));
}

BabyProfile readNamingOptions(const IniFile &ini, BabyProfile p) {
    p.elders = ini.value(kSettingsSection, "长辈姓名");
    p.anySexLean = ini.value(kSettingsSection, "保留性别倾向相反的名字") == "是";
    // The pairing filter is on unless the file says 否, while a missing 保留性别倾向相反的名字 leaves
    // anySexLean off.
    p.smoothPairsOnly = ini.value(kSettingsSection, "只列出搭配通顺的名字") != "否";
    return p;
}

std::optional<double> longitudeOf(const std::string &text) {
    const std::string t = text::withoutSpaces(text);
    if (t.empty())
        return std::nullopt;
    char *end = nullptr;
    // strtod must consume the whole trimmed text, and the value must lie in 70 to 140 inclusive.
    // For example, "116.4" gives 116.4, while "116x" and "200" give nothing, and NaN fails the
    // negated range test.
    const double v = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !(v >= 70 && v <= 140))
        return std::nullopt;
    return v;
}

BabyProfile readProfile(const IniFile &ini, BabyProfile p) {
    const char *sec = kSettingsSection;
    auto get = [&](const char *key) { return ini.value(sec, key); };
    p.surname = get("姓氏");
    // Name length and fixed position are taken only when they are list values; otherwise the
    // current ones stay. Every other key replaces its field, with an empty string or false when
    // absent.
    if (const std::string n = get("几个字"); n == "二字" || n == "三字" || n == "四字")
        p.nameLength = n;
    p.year = get("年");
    p.month = get("月");
    p.day = get("日");
    p.hour = get("时");
    p.minute = get("分");
    p.fixedOn = get("是否自定义") == "是";
    if (const std::string pos = get("限定第几个字"); pos == "2" || pos == "3" || pos == "4")
        p.fixedPosition = pos;
    p.fixedCharacter = get("限定字");
    for (int i = 0; i < kElementCount; ++i)
        p.elements[i] = get(kElementKeys[i]) == "是";
    p.autoMatch = get("自动匹配喜用神") == "是";
    p.lateHourNextDay = get("农历23时处理") == "是";
    // Only 男 gives male, so a file without the key sets male to false.
    p.male = get("性别") == "男";
    return p;
}

} // namespace divuza::app
