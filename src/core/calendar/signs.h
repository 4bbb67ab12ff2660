#pragma once
// The child's signs: the western sign of a birth date, the yearly-fortune texts of the twelve
// zodiac animals, and the conception-month answer of the folk conception table. Texts are GBK.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::calendar {

struct Constellation {
    std::string name;    ///< GBK, e.g. the ram sign
    int number = 0;      ///< 1 (Aries) .. 12 (Pisces)
    std::string english; ///< "Aries" ...
};
/// The canonical English name of a sign ("Aries" .. "Pisces") named in any letter case; nothing for
/// any other text.
std::optional<std::string> englishSignName(std::string_view text);

/// The western sign of a month and day (numbers only: 2-30 still counts as Pisces).
Constellation ConstellationOf(int month, int day);

/// The zodiac animal (GBK, one character) of branch 1 (rat) .. 12 (pig); empty otherwise.
std::string zodiacAnimal(int branch);
/// The animal 0 (rat) .. 11 (pig) named by a GBK animal character, or -1.
int animalIndex(const std::string &animal);

/// The twelve selector items, rat first: "生肖" + animal + "的2015年的运程 " (trailing space).
std::vector<std::string> yearlyFortuneItems();
/// The text for a selector item, matched by its whole text; nothing for any other text.
std::optional<std::string> yearlyFortuneText(const std::string &item);
/// The fortune text of animal 0 (rat) .. 11 (pig): heading, the lichun-to-lichun spans of that
/// animal's years from the 1920s to the 2000s (from the solar-term table), then the commentary.
std::string yearlyFortuneTextOf(int animal);

/// The answer text for a mother's age text ("18" .. "45") and a wish ("小王子" or "小公主");
/// empty for any other input.
std::string conceptionAnswer(const std::string &age, const std::string &wish);
/// The whole reply: greeting, CR LF, answer.
std::string conceptionReply(const std::string &name, const std::string &age, const std::string &wish);

} // namespace divuza::calendar
