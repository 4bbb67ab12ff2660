#pragma once
// Poetry mode: a poem's text cut into verse lines and tick-box characters, the ordered pairs of
// the collected characters scored and stored on a worker, where each pair comes from, and the
// names drawn from single verse lines ("诗句取名"). Texts are GBK.
#include "generation/engine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::generation {

/// The verse lines of a poem: every ，,.。？? and every CR LF CR LF becomes one CR LF, the
/// private-use character 0xAABD and all spaces go, and the text is cut at CR LF. The last line
/// is dropped only when it is empty (a poem may end with ！ or no mark at all).
std::vector<std::string> verseLines(std::string_view verse);

/// The grid of tick boxes: the Chinese characters (those with a reading) of each verse line,
/// lines without any left out.
std::vector<std::vector<std::string>> poemGrid(std::string_view verse);

/// Where a collected character was ticked.
struct VerseSource {
    std::string poet, title, line; ///< line: the verse line as cut by verseLines
    bool operator==(const VerseSource &) const = default;
};

/// One ticked character and its poem.
struct CollectedCharacter {
    std::string character;
    VerseSource source;
};

/// The source of each character of `characters` (as kept from the collection box): the first
/// unused ticked entry with the same character, in order; none for a character typed by hand.
std::vector<std::optional<VerseSource>> matchSources(const std::vector<std::string> &characters,
                                                     const std::vector<CollectedCharacter> &ticked);

/// "作者《诗名》" of a source.
std::string sourceTitle(const VerseSource &source);
/// The "出处" text of a pair: one poem gives "作者《诗名》 line" (two lines joined by "／"),
/// two poems give both, joined by "；". Empty when neither character has a source.
std::string pairSource(const std::optional<VerseSource> &first, const std::optional<VerseSource> &second);

/// Scores the full names (mode 诗词) and stores each new one, one transaction per batch of
/// `batchSize`; every committed batch goes to `onBatch` with the count done so far. Takes
/// ProgramLock and clears `cancel` first, then stops after the current name once `cancel` is set.
/// `db` may be null (nothing stored). The first database failure (the write lock not given, a
/// failed insert or commit) rolls the open batch back, ends the run and is said in `error` (GBK).
/// Returns the count of names done.
size_t runPoetryNames(db::Database *db, std::string_view surname, const std::vector<std::string> &fullNames,
                      std::atomic<bool> &cancel, size_t batchSize,
                      const std::function<void(std::vector<NameCandidate> &&batch, size_t done)> &onBatch,
                      std::string *error = nullptr);

struct PoetryRun {
    size_t done = 0;   ///< names stored and handed over
    std::string error; ///< why the run stopped early (GBK); empty when it ran to the end or was cancelled
};

/// runPoetryNames for the n x n names surname + Ci + Cj of combinationNames(), made one at a time
/// as the run goes, so only one batch is ever held; names for which `skip` says true are not made.
PoetryRun runPoetryPairs(db::Database *db, std::string_view surname, const std::vector<std::string> &characters,
                         std::atomic<bool> &cancel, size_t batchSize,
                         const std::function<void(std::vector<NameCandidate> &&batch, size_t done)> &onBatch,
                         const std::function<bool(const std::string &fullName)> &skip = {});

/// The collections of "诗句取名".
enum class PoemCollection { All, Shijing, Chuci, Tang, Song };
/// From "诗经", "楚辞", "唐诗", "宋词" or "全部" (GBK); nothing for another text.
std::optional<PoemCollection> collectionFromText(std::string_view text);

/// A given name of two characters taken in order from one verse line.
struct VerseName {
    NameCandidate candidate;
    std::string poet, title, line;
    size_t first = 0, second = 0; ///< positions in splitCharacters(line) of the two characters
};

/// Characters kept out of verse names unless a run says otherwise: function words of classical verse and
/// those of the unsuitable-character list.
bool excludedFromVerseNames(std::string_view gbkCharacter);

struct VerseNameOptions {
    std::string surname;
    bool male = true;
    PoemCollection collection = PoemCollection::All;
    int floor = 85;    ///< lowest score kept
    size_t count = 30; ///< most names proposed
    uint32_t seed = 1;
    /// Characters never used.
    std::function<bool(std::string_view gbkCharacter)> excluded = excludedFromVerseNames;
    /// Elders whose given-name characters and syllables no proposed name repeats.
    std::vector<profile::Elder> elders;
    bool anyPairing = false; ///< also propose names whose two characters do not pair
};

/// Names drawn from random verse lines of the collection: both characters have a five-element
/// class, belong to the sex's name pools and are not excluded; scored, kept at `floor` or more,
/// without a strong homophone, from lines free of unsuitable characters and bad words,
/// each given name once. The same seed and data give the same names.
std::vector<VerseName> verseNames(db::Database &db, const VerseNameOptions &options);

} // namespace divuza::generation
