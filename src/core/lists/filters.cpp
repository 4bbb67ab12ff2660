#include "lists/filters.h"

#include "lists/favourites.h"
#include "lists/name_rows.h"
#include "numerology/characters.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace divuza::lists {

const char *const kInitialGridList = "1,3,5,6,7,8,11,13,15,16,17,18,21,23,24,25,27,29,30,31,32,33,35,37,38,39,41,45,"
                                     "47,48,49,51,52,55,57,58,61,63,65,67,71,72,75,77,81,";
const char *const kInitialThreeTalentList =
    "土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,土金金,金土木,金土火,金土土,金土金,"
    "金金土,金水金,水木木,水木火,水木土,木木木,木木火,木木土,木火木,木火火,木火土,木土火,木水木,木水水,火木木,"
    "火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金,";

namespace {

bool leadByte(char c) {
    return static_cast<unsigned char>(c) >= 0x81;
}

/// The number at the start of a text (spaces skipped); 0 when there is none.
int leadingNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    int value = 0;
    std::from_chars(s.data() + i, s.data() + s.size(), value);
    return value;
}

std::vector<std::string_view> splitAt(std::string_view s, char separator) {
    std::vector<std::string_view> items;
    size_t start = 0;
    for (size_t at; (at = s.find(separator, start)) != std::string_view::npos; start = at + 1)
        items.push_back(s.substr(start, at - start));
    items.push_back(s.substr(start));
    return items;
}

/// ASCII letters upper-cased; two-byte characters (tone-marked letters among them) kept as they are.
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        if (leadByte(out[i]))
            ++i;
        else if (out[i] >= 'a' && out[i] <= 'z')
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

bool contains(std::string_view hay, std::string_view needle) {
    return findCharacters(hay, needle) != std::string_view::npos;
}

bool inRange(int value, const StrokeRange &range) {
    return value >= range.from && value <= range.to;
}

bool strokeTestsPass(const SuperFilterSettings &s, std::string_view strokes) {
    const size_t first = strokes.find('-');
    const size_t last = strokes.rfind('-');
    if (s.secondStrokes.on) {
        // A two-character name has one "-", so nothing lies between and its second count reads 0.
        const int second = first == std::string_view::npos || first == last
                               ? 0
                               : leadingNumber(strokes.substr(first + 1, last - first - 1));
        if (!inRange(second, s.secondStrokes))
            return false;
    }
    if (s.thirdStrokes.on) {
        const int third = leadingNumber(last == std::string_view::npos ? strokes : strokes.substr(last + 1));
        if (!inRange(third, s.thirdStrokes))
            return false;
    }
    if (s.totalStrokes.on) {
        auto items = splitAt(strokes, '-');
        if (items.size() < 3)
            items.push_back("0");
        int total = 0;
        for (size_t i = 0; i < items.size() && i < 3; ++i)
            total += leadingNumber(items[i]);
        if (!inRange(total, s.totalStrokes))
            return false;
    }
    return true;
}

bool pinyinTestsPass(const SuperFilterSettings &s, std::string_view pinyin) {
    if (!s.secondPinyin.on && !s.thirdPinyin.on && !s.allPinyin.on)
        return true;
    auto items = splitAt(pinyin, ' ');
    if (items.size() < 3)
        items.push_back({});
    const std::string second = upperAscii(items[1]);
    const std::string third = upperAscii(items[2]);
    const auto entered = [](const TextFilter &f) { return upperAscii(text::withoutSpaces(f.text)); };
    if (s.secondPinyin.on && second != entered(s.secondPinyin))
        return false;
    if (s.thirdPinyin.on && third != entered(s.thirdPinyin))
        return false;
    if (s.allPinyin.on && !contains(second + third, entered(s.allPinyin)))
        return false;
    return true;
}

/// Tests the selected rows as they are read, best score first (equal scores in stored order, as
/// the index has them), and hands each passing row over at once: nothing is held but the outcome's
/// rows when no callback takes them.
template <typename Test>
void pass(db::Database &db, const StoredNameSelection &selection, const std::atomic<bool> *cancel,
          const PassingRow &onRow, const std::function<void(int)> &onExamined, const Test &test, FilterOutcome &out) {
    forEachStoredName(db, selection, [&](generation::NameCandidate &c) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            out.cancelled = true;
            return false;
        }
        ++out.examined;
        if (test(c)) {
            if (onRow)
                onRow(c, out.examined);
            else
                out.rows.push_back(std::move(c));
        }
        if (onExamined)
            onExamined(out.examined);
        return true;
    });
}

/// The floor as a number: the whole text (spaces around it allowed) must read as one.
std::optional<double> floorValue(std::string_view text) {
    const std::string t = text::withoutSpaces(text);
    if (t.empty())
        return std::nullopt;
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

const std::array<std::string, 5> &elementNames() {
    static const std::array<std::string, 5> names = {"金", "木", "水", "火", "土"};
    return names;
}

std::vector<int> numberList(std::string_view boxText) {
    std::vector<int> out;
    for (std::string_view item : splitAt(boxText, ',')) {
        const std::string t = text::withoutSpaces(item);
        int v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size())
            out.push_back(v);
    }
    return out;
}

size_t findCharacters(std::string_view hay, std::string_view needle) {
    if (needle.empty())
        return 0;
    for (size_t i = 0; i + needle.size() <= hay.size(); i += leadByte(hay[i]) ? 2 : 1)
        if (hay.compare(i, needle.size(), needle) == 0)
            return i;
    return std::string_view::npos;
}

bool elementTestsPass(const ElementFilters &f, std::string_view elements, bool allMustRequiresEvery) {
    const auto &names = elementNames();
    const auto oneOf = [&](const ElementFilter &filter, std::string_view element) {
        for (size_t i = 0; i < names.size(); ++i)
            if (filter.boxes[i] && element == names[i])
                return true;
        return false;
    };
    // The second character's element is bytes 4 and 5; the last one's the last two bytes.
    if (f.second.on && !oneOf(f.second, elements.size() >= 5 ? elements.substr(3, 2) : std::string_view()))
        return false;
    if (f.third.on && !oneOf(f.third, elements.size() >= 2 ? elements.substr(elements.size() - 2) : std::string_view()))
        return false;
    if (f.allMust.on) {
        bool any = false;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!f.allMust.boxes[i])
                continue;
            const bool found = contains(elements, names[i]);
            if (allMustRequiresEvery && !found)
                return false;
            any = any || found;
        }
        if (!allMustRequiresEvery && !any)
            return false;
    }
    if (f.allNot.on)
        for (size_t i = 0; i < names.size(); ++i)
            if (f.allNot.boxes[i] && contains(elements, names[i]))
                return false;
    return true;
}

bool superRowPasses(const SuperFilterSettings &s, const generation::NameCandidate &row) {
    if (!elementTestsPass(s.elements, row.elements, true))
        return false;
    if (s.strokeKind != SuperFilterSettings::StrokeKind::None &&
        !strokeTestsPass(s, s.strokeKind == SuperFilterSettings::StrokeKind::Kangxi ? row.kangxiStrokes : row.strokes))
        return false;
    if (!pinyinTestsPass(s, row.pinyin))
        return false;
    const std::string must = text::withoutSpaces(s.mustContain);
    std::vector<numerology::CharacterPiece> pieces;
    if (!must.empty() || s.generation != SuperFilterSettings::Generation::None)
        pieces = numerology::splitCharacters(row.fullName);
    if (!must.empty()) {
        // The surname's own character never counts.
        const size_t skip = pieces.empty() ? 0 : pieces.front().size();
        if (!contains(std::string_view(row.fullName).substr(skip), must))
            return false;
    }
    if (s.generation == SuperFilterSettings::Generation::Second) {
        const std::string t = text::withoutSpaces(s.generationSecond);
        if (!t.empty() && (pieces.size() < 2 || pieces[1] != t))
            return false;
    } else if (s.generation == SuperFilterSettings::Generation::Third) {
        const std::string t = text::withoutSpaces(s.generationThird);
        if (!t.empty() && (pieces.size() < 2 || pieces.back() != t))
            return false;
    }
    return quality::passesQualityOptions(s.quality, row.fullName, row.surname);
}

AuspiciousTest::AuspiciousTest(const AuspiciousSettings &s) : elements_(s.elements), sancai_(s.sancai) {
    const std::string *boxes[] = {&s.renge, &s.dige, &s.waige, &s.zongge};
    for (size_t i = 0; i < 4; ++i) {
        grids_[i] = numberList(*boxes[i]);
        std::sort(grids_[i].begin(), grids_[i].end());
    }
}

bool AuspiciousTest::passes(const generation::NameCandidate &row) const {
    if (!elementTestsPass(elements_, row.elements, false))
        return false;
    const auto items = splitAt(row.grids, ',');
    // A two-character name's 外格 is always 2, fixed by its length as 天格 is by the surname.
    const bool twoCharacters = numerology::splitCharacters(row.fullName).size() == 2;
    for (size_t g = 0; g < 4; ++g) {
        if (g == 2 && twoCharacters)
            continue;
        const auto &listed = grids_[g];
        if (listed.empty())
            return false;
        const std::string_view item = g + 1 < items.size() ? items[g + 1] : std::string_view();
        if (item.empty())
            continue; // rows of an unsupported length have no grids
        int v = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
        if (r.ec != std::errc() || r.ptr != item.data() + item.size() ||
            !std::binary_search(listed.begin(), listed.end(), v))
            return false;
    }
    std::string talents;
    for (char c : row.elements)
        if (c != '-')
            talents += c;
    if (sancai_.empty() || !contains(sancai_, talents))
        return false;
    return row.score >= 80;
}

FilterOutcome runSuperFilter(db::Database &db, std::string_view surname, const SuperFilterSettings &settings,
                             const std::atomic<bool> *cancel, const PassingRow &onRow) {
    FilterOutcome out;
    const auto floor = floorValue(settings.floor);
    if (!floor) {
        out.refusal = "最低分数不是数字：" + settings.floor;
        return out;
    }
    StoredNameSelection selection;
    selection.surname = std::string(surname);
    selection.scoreAbove = *floor;
    if (settings.modeRestrict)
        selection.modeContaining = settings.modeName;
    pass(
        db, selection, cancel, onRow, {},
        [&](const generation::NameCandidate &c) { return superRowPasses(settings, c); }, out);
    return out;
}

FilterOutcome runAuspiciousFilter(db::Database &db, std::string_view surname, const AuspiciousSettings &settings,
                                  const std::atomic<bool> *cancel, const PassingRow &onRow,
                                  const std::function<void(int)> &onExamined) {
    FilterOutcome out;
    const AuspiciousTest test(settings);
    StoredNameSelection selection;
    selection.surname = std::string(surname);
    pass(
        db, selection, cancel, onRow, onExamined, [&](const generation::NameCandidate &c) { return test.passes(c); },
        out);
    return out;
}

std::string counterText(int examined) {
    const std::string t = "0000" + std::to_string(examined);
    return t.substr(t.size() - 4);
}

std::optional<int> deleteSurnameNames(db::Database &db, std::string_view surname) {
    db::Database::Transaction tx(db);
    if (!db.exec("DELETE FROM \"生成名字\" WHERE \"姓氏\" = ?", {text::withoutSpaces(surname)}))
        return std::nullopt;
    const int n = db.changes();
    if (!tx.commit())
        return std::nullopt;
    return n;
}

FavouriteBatch::FavouriteBatch(db::Database &db, std::filesystem::path dataFolder, std::vector<std::string> fullNames,
                               std::string surname, std::string surnameOrigin)
    : db_(db), folder_(std::move(dataFolder)), names_(std::move(fullNames)), surname_(text::withoutSpaces(surname)),
      origin_(std::move(surnameOrigin)) {
    tx_.emplace(db_);
}

bool FavouriteBatch::next() {
    while (next_ < names_.size()) {
        const std::string name = text::withoutSpaces(names_[next_++]);
        if (name.empty())
            continue;
        // The surname that splits the name: the current one when the name starts with it.
        std::string surname = surname_;
        if (surname.empty() || name.rfind(surname, 0) != 0) {
            const auto pieces = numerology::splitCharacters(name);
            surname = pieces.empty() ? std::string() : pieces.front();
        }
        if (addFavourite(db_, folder_, name, numerology::namePinyin(name, surname), surname, origin_))
            ++added_;
        return true;
    }
    return false;
}

bool FavouriteBatch::commit() {
    const bool ok = tx_ && tx_->commit();
    tx_.reset();
    return ok;
}

int addAllToFavourites(db::Database &db, const std::filesystem::path &dataFolder,
                       const std::vector<std::string> &fullNames, std::string_view surname,
                       const std::string &surnameOrigin) {
    FavouriteBatch batch(db, dataFolder, fullNames, std::string(surname), surnameOrigin);
    while (batch.next()) {
    }
    return batch.commit() ? batch.added() : 0;
}

} // namespace divuza::lists
