#pragma once
// Candidate names side by side: every aspect parents weigh, one row each, and which name does best
// in each row. Texts are GBK.
#include "numerology/grids.h"
#include "profile/name_profile.h"
#include "quality/name_quality.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::profile {

/// One name's column.
struct ComparedName {
    std::string fullName, surname;
    std::optional<int> score;
    numerology::FiveGrids grids;
    std::string gridText;    ///< "天-人-地-外-总"
    int luckyGrids = 0;      ///< grids whose number reads 吉 or 大吉
    std::string threeTalent; ///< configuration, e.g. 木火土
    std::string talentClass; ///< its class (大吉, 吉, 中吉, 凶 …), empty without a database
    std::string elements;    ///< element of each character, joined by "-"
    int favourableCount = 0; ///< given-name characters of a favourable element
    quality::NameQuality quality;
    NameProfile profile;
};

/// The rows of the comparison, in their shown order.
enum class Aspect {
    Score,
    Grids,
    ThreeTalents,
    Elements,
    Tones,
    Homophones,
    Levels,
    Meaning,
    Pairing,
    SexLean,
    Popularity,
    Avoidance,
    Source,
    Count
};
/// Row title ("评分", "五格", "三才", "五行", "平仄", "谐音", "字级", "寓意", "搭配", "性别倾向", "热门", "避讳",
/// "出处").
std::string aspectTitle(Aspect a);

struct Comparison {
    std::vector<ComparedName> names;
    std::string favourable; ///< the favourable elements of the birth chart (empty without one)
    /// Per aspect, the names (indices) with the best value; empty when the aspect has no best
    /// (meaning, sex lean) or every name shares it.
    std::vector<std::vector<size_t>> best;
};

/// The cell text of a name in a row (GBK).
std::string cellText(const Comparison &c, size_t name, Aspect a);

/// The best value of each row: the highest score; the most grids read 吉; the better three-talent
/// class (大吉 > 吉 > 中吉/半吉 > other); the most characters of a favourable element; the most
/// changes of tone between syllables; the fewest homophones and notes; the most common characters
/// (lowest highest level); characters that pair; a name not among the most common ones; no elder's character; a verse
/// source.
Comparison compareNames(db::Database *db, const std::vector<std::string> &fullNames,
                        const std::vector<std::string> &surnames, const std::string &favourable,
                        const std::vector<Elder> &elders, std::string_view sex = {});

} // namespace divuza::profile
