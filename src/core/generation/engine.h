#pragma once
// One generation attempt of the pool-based modes (classic, high-score, star): draw given-name
// characters from a pool by the name shape, score the full name, apply the mode's threshold and
// the element boxes, and store a new name once. The run loop around it lives in the window and
// in the command line; nothing here knows about either. Texts are GBK.
#include "app/baby_profile.h"
#include "profile/name_profile.h"
#include "quality/name_quality.h"

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace divuza::db {
class Database;
}

namespace divuza::generation {

/// The mode texts stored in column 模式.
enum class Mode { None, Classic, HighScore, Star, Combination, Poetry };
std::string modeText(Mode mode); ///< "经典", "高分", "明星", "组合", "诗词" or ""

/// What a run fixes at its start.
struct RunShape {
    std::string nameLength; ///< "二字", "三字" or "四字"
    bool male = true;
    bool star = false; ///< star pools instead of the common ones
};

/// What each attempt reads from the page at the moment it runs.
struct AttemptOptions {
    Mode mode = Mode::Classic; ///< the mode button that is on now (None when none of the three)
    std::string surname;       ///< spaces are removed
    bool fixedOn = false;
    std::string fixedPosition; ///< "2", "3" or "4"
    std::string fixedCharacter;
    std::array<bool, app::kElementCount> elements{}; ///< ticked boxes, disabled ones included
    quality::QualityOptions quality;                 ///< tone patterns, homophones, common characters (all off)
    bool anySexLean = false;                         ///< keep names that lean to the other sex
    bool anyPairing = false;                         ///< keep names whose characters do not belong together
    std::vector<profile::Elder> elders;              ///< names repeating an elder's character or syllable are dropped
};

/// False when a given name leans to the other sex than the run's (unless `anySexLean`) or repeats
/// an elder's character or syllable.
bool passesProfileOptions(std::string_view givenName, bool male, bool anySexLean,
                          const std::vector<profile::Elder> &elders);

/// One generated name, formed as a row of "生成名字".
struct NameCandidate {
    std::string fullName, surname;
    int score = 0;
    std::string pinyin, elements, strokes, kangxiStrokes, grids;
    std::string mode;
};

/// The outcome of one attempt: a candidate, a settings error (message, GBK), or nothing
/// (below the threshold, or an element is missing).
struct AttemptResult {
    std::optional<NameCandidate> candidate;
    std::optional<std::string> settingsError;
    bool pairingSkipped = false; ///< the name passed every other check but its characters do not pair
};

/// One random character of a pool (GBK, two bytes a character): a byte position m uniform in
/// 1..L-2 (L = bytes), moved to the next odd position, gives the character starting there;
/// the first and last characters come half as often as the others.
std::string poolDraw(std::string_view pool, std::mt19937 &rng);

/// The pool of a run.
std::string_view runPool(const RunShape &shape);

/// The score a candidate must exceed: none (classic, star), 89, or 80 in the eased case.
std::optional<int> threshold(const RunShape &shape, const AttemptOptions &options);

/// One attempt.
AttemptResult generateAttempt(const RunShape &shape, const AttemptOptions &options, std::mt19937 &rng);

/// Forms the candidate for a full name without drawing or filtering (combination and poetry modes).
NameCandidate scoreName(std::string_view fullName, std::string_view surname, Mode mode);

/// Stores a candidate unless a row with its 名字 exists (any surname or mode). True when inserted.
bool scoreAndStore(db::Database &db, const NameCandidate &candidate);

/// Full names (GBK), looked up by view.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

/// scoreAndStore for a batch, with the stored names looked up a chunk at a time instead of one
/// statement a name; a name earlier in the batch counts as stored. Rows get the IDs they would get
/// stored one by one. The caller holds the transaction. `known`, kept over a run's batches, holds
/// names stored already (not looked up again) and gets the ones found or stored here. The number
/// inserted, or nothing when a statement failed (see db.lastError()).
std::optional<size_t> storeNew(db::Database &db, std::span<const NameCandidate> candidates, NameSet *known = nullptr);

/// Combination mode: the Chinese characters kept from free text (letters, digits, punctuation and
/// spaces dropped), and the n x n full names surname + Ci + Cj in order.
std::vector<std::string> combinationCharacters(std::string_view text);
/// Most characters a combination or poetry run pairs (a million names).
inline constexpr size_t kMaxCombinationCharacters = 1000;
std::vector<std::string> combinationNames(std::string_view surname, const std::vector<std::string> &characters);

} // namespace divuza::generation
