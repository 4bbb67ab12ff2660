#pragma once
// The two filters over the stored names of a surname: the super filter (score floor, mode,
// elements, strokes, pinyin, fixed characters) and the auspicious filter (elements, grid
// numbers, three talents, a score of 80 or more). Both only read rows of "生成名字". GBK.
#include "db/database.h"
#include "generation/engine.h"
#include "quality/name_quality.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::lists {

/// One element filter: its check box and the boxes 金 木 水 火 土 (in that order).
struct ElementFilter {
    bool on = false;
    std::array<bool, 5> boxes{};
};

/// The four element filters both windows share.
struct ElementFilters {
    ElementFilter second; ///< the second character's element is one of the boxes
    ElementFilter third;  ///< the last character's element is one of the boxes
    ElementFilter allMust;
    ElementFilter allNot; ///< no ticked element occurs anywhere (surname included)
};

/// A stroke range: its check box and the bounds, both inclusive.
struct StrokeRange {
    bool on = false;
    int from = 5, to = 10;
};

struct TextFilter {
    bool on = false;
    std::string text;
};

struct SuperFilterSettings {
    std::string floor = "60";  ///< scores above it (exclusive); must read as a number
    bool modeRestrict = false; ///< only names of `modeName` (经典, 高分, 明星, 诗词, 组合)
    std::string modeName;
    ElementFilters elements;
    enum class StrokeKind { None, Simplified, Kangxi } strokeKind = StrokeKind::None;
    StrokeRange secondStrokes, thirdStrokes, totalStrokes;
    TextFilter secondPinyin, thirdPinyin, allPinyin; ///< compared upper-cased, spaces removed
    std::string mustContain;                         ///< occurs in the name after its first character
    enum class Generation { None, Second, Third } generation = Generation::None;
    std::string generationSecond, generationThird;
    quality::QualityOptions quality; ///< the page "读音与用字": 平仄 patterns, homophones, common characters
};

/// The initial list of the 人格, 地格, 外格 and 总格 boxes and of the three-talent box.
extern const char *const kInitialGridList;
extern const char *const kInitialThreeTalentList;

struct AuspiciousSettings {
    ElementFilters elements;
    std::string renge = kInitialGridList, dige = kInitialGridList, waige = kInitialGridList, zongge = kInitialGridList;
    std::string sancai = kInitialThreeTalentList;
};

/// The elements 金 木 水 火 土 in box order.
const std::array<std::string, 5> &elementNames();

/// The numbers of a box text ("1,3,5,"): every item that reads wholly as a decimal number.
std::vector<int> numberList(std::string_view boxText);

/// Where `needle` occurs in `hay` starting on a character boundary (npos when nowhere).
size_t findCharacters(std::string_view hay, std::string_view needle);

/// The row tests, in their order; true when the row passes them all.
bool superRowPasses(const SuperFilterSettings &settings, const generation::NameCandidate &row);
/// `allMustRequiresEvery`: the super filter's reading of "所有的字必须带五行".
bool elementTestsPass(const ElementFilters &filters, std::string_view elements, bool allMustRequiresEvery);

/// A prepared auspicious filter (the box texts parsed once).
class AuspiciousTest {
public:
    explicit AuspiciousTest(const AuspiciousSettings &settings);
    bool passes(const generation::NameCandidate &row) const;

private:
    ElementFilters elements_;
    std::array<std::vector<int>, 4> grids_; // 人格, 地格, 外格, 总格: the listed numbers, sorted
    std::string sancai_;
};

/// Passing rows handed over best score first, with the number of rows examined.
using PassingRow = std::function<void(const generation::NameCandidate &row, int examined)>;

struct FilterOutcome {
    std::vector<generation::NameCandidate> rows; ///< the passing rows (not kept when a callback takes them)
    int examined = 0;
    bool cancelled = false;
    std::optional<std::string> refusal; ///< why the pass did not run (GBK), e.g. a floor that is no number
};

/// One super-filter pass over the stored names of `surname` (spaces removed): the rows are tested
/// until they end or `cancel` becomes set, and the passing ones listed best score first, equal
/// scores in stored order; with `onRow` they go there instead of into the outcome.
FilterOutcome runSuperFilter(db::Database &db, std::string_view surname, const SuperFilterSettings &settings,
                             const std::atomic<bool> *cancel = nullptr, const PassingRow &onRow = {});

/// One auspicious-filter pass over the stored names of `surname` (all modes), as above; `onExamined`
/// hears of every examined row (the counter).
FilterOutcome runAuspiciousFilter(db::Database &db, std::string_view surname, const AuspiciousSettings &settings,
                                  const std::atomic<bool> *cancel = nullptr, const PassingRow &onRow = {},
                                  const std::function<void(int examined)> &onExamined = {});

/// The counter of examined rows: the last four digits of "0000" followed by the number.
std::string counterText(int examined);

/// Deletes every stored name of the surname in one transaction (favourites stay). Gives the count,
/// or nothing when the database refused.
std::optional<int> deleteSurnameNames(db::Database &db, std::string_view surname);

/// Adds names to the favourites in one transaction, without a message per name, one name a call
/// so a window can spread the work; the transaction ends with commit() (or is rolled back).
class FavouriteBatch {
public:
    FavouriteBatch(db::Database &db, std::filesystem::path dataFolder, std::vector<std::string> fullNames,
                   std::string surname, std::string surnameOrigin);
    /// Adds the next name; false when every name is done.
    bool next();
    size_t done() const { return next_; }
    size_t size() const { return names_.size(); }
    int added() const { return added_; }
    bool commit();

private:
    db::Database &db_;
    std::filesystem::path folder_;
    std::vector<std::string> names_;
    std::string surname_, origin_;
    std::optional<db::Database::Transaction> tx_;
    size_t next_ = 0;
    int added_ = 0;
};

/// The whole batch at once. Gives the number added (0 when the transaction failed).
int addAllToFavourites(db::Database &db, const std::filesystem::path &dataFolder,
                       const std::vector<std::string> &fullNames, std::string_view surname,
                       const std::string &surnameOrigin);

} // namespace divuza::lists
