#pragma once
// The baby information as the page holds it, its checks before saving, and its form in the
// settings file (section "个人信息" of divuza.ini). All texts are GBK.
#include "app/ini_file.h"
#include "text/gbk_text.h"

#include <array>
#include <optional>
#include <string>

namespace divuza::app {

/// The five element boxes, in the page's order: 金, 木, 水, 火, 土.
inline constexpr int kElementCount = 5;

struct BabyProfile {
    std::string surname;
    bool male = true;
    std::string nameLength; ///< "二字", "三字" or "四字"
    std::string year, month, day, hour, minute;
    bool fixedOn = false;
    std::string fixedPosition; ///< "2", "3" or "4"
    std::string fixedCharacter;
    std::array<bool, kElementCount> elements{}; ///< ticked
    std::array<bool, kElementCount> elementEnabled{true, true, true, true, true};
    bool autoMatch = false;
    bool lateHourNextDay = false; ///< 23 o'clock counts as the next day's 子 hour
    // How the birth moment is read (kept under keys of their own, after the eighteen).
    bool summerTime = true; ///< take the hour off a 1986-1991 summer-time clock time
    bool trueSolar = false; ///< true solar time at the birthplace
    std::string birthProvince, birthCity;
    std::string longitude;    ///< degrees east as typed or taken from the city
    bool hourUnknown = false; ///< three pillars only
    // Naming options (keys of their own after the birth-moment ones).
    std::string elders;      ///< the elders' names as typed in "长辈姓名"
    bool anySexLean = false; ///< generation keeps names leaning to the other sex
    bool smoothPairsOnly = true; ///< runs list only names whose characters belong together

    /// The built-in values of the page.
    static BabyProfile defaults();
};

/// The control a refusal sends the focus to.
enum class FocusControl { Surname, FixedCharacter, NameLength, FixedPosition, BirthDay, None };

struct Refusal {
    std::string message; ///< GBK
    FocusControl focus;
};

/// The name-length list item for a full name of 2, 3 or 4 characters ("二字", "三字", "四字"); else "".
std::string nameLengthText(int characters);

/// The element name of box i (GBK "金", "木", "水", "火", "土").
std::string elementName(int index);
/// The box index of an element name, or -1.
int elementIndex(std::string_view element);

/// The checks that come before the birth chart is computed, in order; the first that fails.
std::optional<Refusal> checkProfile(const BabyProfile &p);

/// The element-count check: more ticked boxes (disabled ones included) than characters.
std::optional<Refusal> checkElementCount(const BabyProfile &p);

/// The notice shown (the save goes on) when element boxes or the automatic match are used.
std::optional<std::string> elementNotice(const BabyProfile &p);

/// Surname changed: the element boxes after the rule (ticks and enabled states), given the
/// element of each surname character (`elementOfChar`, GBK). Unchanged for other lengths.
template <class ElementOf> void applySurnameElements(BabyProfile &p, ElementOf elementOfChar);

/// Automatic match: unticks the enabled boxes; when on, ticks the boxes named in `favourable`.
void applyAutoMatch(BabyProfile &p, std::string_view favourable);

inline constexpr const char *kSettingsSection = "个人信息";

/// The surname the settings file holds ("" when missing).
std::string savedSurname(const IniFile &ini);

/// Writes the eighteen keys in their order.
void writeProfile(IniFile &ini, const BabyProfile &p);
/// Writes the keys of the birth-moment options after the eighteen: 夏令时, 真太阳时, 出生省份,
/// 出生城市, 出生经度, 时辰不详.
void writeMomentOptions(IniFile &ini, const BabyProfile &p);

/// The generation page's "排除谐音不雅和不宜用字的名字" (on unless the file says 0).
bool readQualityFilter(const IniFile &ini);
void writeQualityFilter(IniFile &ini, bool on);
/// Restores those keys; a file without them keeps the built-in options (summer time on).
BabyProfile readMomentOptions(const IniFile &ini, BabyProfile current);
/// Writes the naming options: 长辈姓名, 保留性别倾向相反的名字 and 只列出搭配通顺的名字.
void writeNamingOptions(IniFile &ini, const BabyProfile &p);
/// Restores them; a file without them keeps no elders and the sex and pairing filters on.
BabyProfile readNamingOptions(const IniFile &ini, BabyProfile current);
/// The longitude text as degrees east, when it is a number from 70 to 140.
std::optional<double> longitudeOf(const std::string &text);

/// Restores from the file on top of the current profile (what a key's absence leaves empty or
/// off, and list values outside the lists leave unchanged).
BabyProfile readProfile(const IniFile &ini, BabyProfile current);

// ---- implementation of the template ----
template <class ElementOf> void applySurnameElements(BabyProfile &p, ElementOf elementOfChar) {
    const std::string s = text::withoutSpaces(p.surname);
    const size_t n = s.size();
    if (n > 4 || n == 3)
        return;
    p.surname = s;
    p.elements.fill(false);
    p.elementEnabled.fill(true);
    for (size_t at = 0; at + 2 <= n; at += 2) {
        const int i = elementIndex(elementOfChar(s.substr(at, 2)));
        if (i >= 0) {
            p.elements[i] = true;
            p.elementEnabled[i] = false;
        }
    }
}

} // namespace divuza::app
