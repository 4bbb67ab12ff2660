#pragma once
// A name's profile beyond the numbers: what its characters mean, whether it reads as a boy's or a
// girl's name, whether it is among the most common newborn names, whether it repeats a character
// or a syllable of an elder's given name, and the verse it may come from. All texts are GBK.
#include "quality/pairing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::profile {

/// One character's meaning: our own 字义 and 寓意 for explained characters; for others the first
/// English sense of the Unihan gloss as 字义 and an empty 寓意.
struct CharacterMeaning {
    std::string character;
    std::string sense;   ///< 字义
    std::string meaning; ///< 寓意 (empty when not explained)
    bool explained = false;
};

/// The meaning of one character; nothing when neither table knows it.
std::optional<CharacterMeaning> characterMeaning(std::string_view character);

/// The given name of a full name: the part after `surname` (spaces removed), else all but the
/// first character.
std::string givenNameOf(std::string_view fullName, std::string_view surname);

/// The meanings of the characters of a given name, in order (unknown characters left out).
std::vector<CharacterMeaning> nameMeanings(std::string_view givenName);

/// The name's line joining the 寓意 of its characters (the 字义 where there is no 寓意).
std::string meaningLine(const std::vector<CharacterMeaning> &meanings);

/// Which sex's names a character belongs to in naming practice.
enum class CharacterSex { Male, Female, Neutral, Unknown };
CharacterSex characterSex(std::string_view character);

/// The lean of a given name: 偏男 when more of its characters are boys' characters than girls',
/// 偏女 for the reverse, 中性 when they are as many (characters common to both or not classed
/// count for neither side).
enum class SexLean { Male, Female, Neutral };
SexLean sexLean(std::string_view givenName);
/// "偏男", "偏女" or "中性".
std::string sexLeanName(SexLean lean);
/// False only when the name leans to the other sex than the child's.
bool suitsSex(SexLean lean, bool male);

/// A place in the published lists of the most common given names of newborns.
struct Popularity {
    int year = 0;
    std::string sex; ///< "男" or "女"
    int rank = 0;
};

/// The newest listing of a given name (of that sex when `sex` is "男" or "女"); nothing when the
/// name is not listed.
std::optional<Popularity> popularity(std::string_view givenName, std::string_view sex = {});
/// "热门名字：2020年新生儿男孩第3位".
std::string popularityText(const Popularity &p);

/// An elder whose given name the child's name should not repeat.
struct Elder {
    std::string name;  ///< as typed, spaces removed
    std::string given; ///< the given name
};

/// The elders of a text naming several people, separated by commas (, ，), 、, semicolons or
/// spaces. The surname of each is a listed surname the name begins with (the longest), else two
/// characters for a name of four, else one; names of one character are taken as given names.
std::vector<Elder> parseElders(std::string_view text, const std::vector<std::string> &listedSurnames = {});

/// The elders written back as one text, joined by "，".
std::string eldersText(const std::vector<Elder> &elders);

/// A given-name character that repeats an elder's: the same character, or another one read with
/// the same syllable (tones ignored).
struct AvoidanceHit {
    std::string elder;          ///< the elder's full name
    std::string character;      ///< the child's character
    std::string elderCharacter; ///< the elder's character
    bool homophone = false;     ///< false: the same character
};

std::vector<AvoidanceHit> avoidanceHits(std::string_view givenName, const std::vector<Elder> &elders);
/// "用了长辈“张国强”名中的“国”字" or "“果”与长辈“张国强”的“国”同音".
std::string avoidanceText(const AvoidanceHit &hit);

/// A verse line holding the two characters of a given name side by side, in their order.
struct VerseSource {
    std::string poet, title, line;
};
/// The first such verse of the poems table; nothing for other names or when none holds them.
std::optional<VerseSource> verseSourceOf(db::Database &db, std::string_view givenName);
/// "作者《诗名》：诗句".
std::string verseSourceText(const VerseSource &source);

/// Everything of one name that the profile shows.
struct NameProfile {
    std::string fullName, surname, givenName;
    std::vector<CharacterMeaning> meanings;
    std::string meaningLine;
    SexLean lean = SexLean::Neutral;
    std::optional<Popularity> popular;
    std::vector<AvoidanceHit> avoidance;
    std::optional<VerseSource> source;
    quality::Pairing pairing; ///< whether the given name's characters belong together
};

/// The profile of a full name; `db` (may be null) is read for the verse source, `sex` ("男", "女"
/// or empty) chooses the popularity list.
NameProfile profileOf(std::string_view fullName, std::string_view surname, const std::vector<Elder> &elders,
                      db::Database *db, std::string_view sex = {});

/// The texts of a name's card to share (GBK): the name, its reading, meaning, verse and source,
/// score, elements and a note of its sex lean and popularity.
struct CardTexts {
    std::string fullName, pinyin, meaning, verse, source, score, elements, note;
};
CardTexts cardTextsOf(db::Database *db, std::string_view fullName, std::string_view surname);

} // namespace divuza::profile
