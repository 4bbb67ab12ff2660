#pragma once
// Name quality beyond the numbers: the tones and level/oblique (平仄) pattern of a name's reading,
// unlucky or ridiculous homophones of any run of its characters, the level of each character in
// the 2013 standard character table and the characters unfit for names. All texts are GBK.
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::quality {

/// Level of a character in the 2013 standard table (kTGH 1-3500, 3501-6500, 6501-8105).
enum class CharLevel { None = 0, One = 1, Two = 2, Three = 3 };

CharLevel charLevel(std::string_view gbkChar);

/// "一级", "二级", "三级" (GBK), or empty for None.
std::string_view levelName(CharLevel level);

/// Tone (1-4, 0 for a neutral or missing tone) of each syllable of a reading with tone marks,
/// syllables separated by spaces (as namePinyin gives it).
std::vector<int> syllableTones(std::string_view pinyinGbk);

/// The syllable without tone marks, ASCII lower case, ü written as v.
std::string tonelessSyllable(std::string_view syllableGbk);

/// 平 for tones 1-2, 仄 for 3-4, "?" otherwise, one per tone (GBK).
std::string tonePattern(const std::vector<int> &tones);

struct HomophoneHit {
    std::string word;    ///< GBK
    std::string reading; ///< toneless, e.g. "du zi teng"
    bool strong = false; ///< every tone equal (a neutral tone of a hand-picked word matches any); two-
                         ///< syllable runs and words taken from the dictionary's senses are only reported when strong
};

struct NameQuality {
    std::string fullName, surname; ///< spaces removed
    std::string pinyin;            ///< namePinyin, trailing space removed
    std::vector<int> tones;
    std::string pattern;
    std::vector<HomophoneHit> homophones;
    std::vector<std::string> characters; ///< two-byte pieces of the name
    std::vector<CharLevel> levels;       ///< one per character
    std::string unsuitable;              ///< given-name characters on the unsuitable list, in name order
    std::string nameWord;                ///< the two-character given name when it is a common word, else empty
    std::vector<std::string> notes;      ///< as shown to the user, warnings first
    size_t mildNotes = 0;                ///< the last notes that are only mild (the given name is a word)
    /// A strong homophone or an unsuitable character: what generation leaves out by default.
    bool hasFault() const;
};

/// Every check of one full name; `surname` tells the surname reading and where the given name starts.
/// The surname itself is never called rare or unsuitable.
NameQuality checkName(std::string_view fullName, std::string_view surname);

/// True when a character is rare for a name: outside the 2013 table, or a level-three character
/// that none of our name pools holds.
bool isRareCharacter(std::string_view gbkChar);

/// True when a text without a surname (a nickname) reads exactly as a bad word; `word` gets the word.
bool readsAsBadWord(std::string_view gbkText, std::string *word = nullptr);

/// Options of generation and the filter; all off lets every name through.
struct QualityOptions {
    std::vector<std::string> tonePatterns; ///< allowed 平仄 patterns of the full name (GBK); empty = any
    bool noBadHomophones = false;          ///< drop names with a strong or mild homophone
    bool commonCharsOnly = false;          ///< only level one and two characters
    bool noFaults = false;                 ///< drop names with a strong homophone or an unsuitable character
    bool any() const { return !tonePatterns.empty() || noBadHomophones || commonCharsOnly || noFaults; }
};

/// True when the name satisfies every option that is on.
bool passesQualityOptions(const QualityOptions &options, std::string_view fullName, std::string_view surname);

/// True when the name has a strong homophone or an unsuitable given-name character (the names
/// generation leaves out unless asked for the raw lists).
bool hasFault(std::string_view fullName, std::string_view surname);

/// True when the text is a pattern of 平, 仄 and "?" (GBK), at least one character long.
bool isTonePattern(std::string_view gbk);

} // namespace divuza::quality
