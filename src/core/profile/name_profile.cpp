#include "profile/name_profile.h"

#include "db/database.h"
#include "generation/poetry.h"
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "quality/name_quality.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace divuza::profile {
namespace {

struct PopularNameRow {
    int year;
    const char *sex;
    int rank;
    const char *given;
};

#include "profile/profile_tables.inc"

bool isWide(std::string_view piece) {
    return piece.size() == 2 && static_cast<unsigned char>(piece[0]) >= 0x81;
}

// The texts of a character in a keyed table (keys two bytes each in ascending byte order).
const char *keyedText(std::string_view keys, const unsigned *offsets, const char *texts, std::string_view ch) {
    if (!isWide(ch))
        return nullptr;
    size_t lo = 0, hi = keys.size() / 2;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = std::memcmp(keys.data() + mid * 2, ch.data(), 2);
        // memcmp compares as unsigned char, the order the table was sorted in
        if (c == 0)
            return texts + offsets[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

size_t wideCode(std::string_view ch) {
    return static_cast<size_t>(static_cast<unsigned char>(ch[0])) << 8 | static_cast<unsigned char>(ch[1]);
}

std::vector<std::string> widePieces(std::string_view text) {
    std::vector<std::string> out;
    for (auto &p : numerology::splitCharacters(text))
        if (isWide(p))
            out.push_back(p);
    return out;
}

std::string syllableOf(std::string_view ch) {
    return quality::tonelessSyllable(numerology::nameReadingOf(ch));
}

} // namespace

std::optional<CharacterMeaning> characterMeaning(std::string_view ch) {
    if (const char *t = keyedText({kMeaningKeys, sizeof kMeaningKeys - 1}, kMeaningOffsets, kMeaningTexts, ch))
        return CharacterMeaning{std::string(ch), t, t + std::strlen(t) + 1, true};
    if (const char *t = keyedText({kSenseKeys, sizeof kSenseKeys - 1}, kSenseOffsets, kSenseTexts, ch))
        return CharacterMeaning{std::string(ch), t, {}, false};
    return std::nullopt;
}

std::string givenNameOf(std::string_view fullName, std::string_view surname) {
    const std::string name = text::withoutSpaces(fullName);
    const std::string s = text::withoutSpaces(surname);
    if (!s.empty() && name.size() > s.size() && name.compare(0, s.size(), s) == 0)
        return name.substr(s.size());
    const auto pieces = numerology::splitCharacters(name);
    std::string given;
    for (size_t i = 1; i < pieces.size(); ++i)
        given += pieces[i];
    return given;
}

std::vector<CharacterMeaning> nameMeanings(std::string_view givenName) {
    std::vector<CharacterMeaning> out;
    for (const auto &ch : widePieces(givenName))
        if (auto m = characterMeaning(ch))
            out.push_back(std::move(*m));
    return out;
}

std::string meaningLine(const std::vector<CharacterMeaning> &meanings) {
    std::string line;
    for (const auto &m : meanings) {
        std::string part = m.explained ? m.meaning : m.sense;
        // "用于名字，寓意…" reads once at the head of the line, not before every character.
        for (const char *lead : {"用于名字，寓意", "用于名字，"})
            if (part.rfind(lead, 0) == 0) {
                part.erase(0, std::strlen(lead));
                break;
            }
        while (part.size() >= 2 && (part.compare(part.size() - 2, 2, "。") == 0))
            part.erase(part.size() - 2);
        if (part.empty())
            continue;
        line += (line.empty() ? "" : "；") + ("“" + m.character + "”：" + part);
    }
    return line.empty() ? line : line + "。";
}

CharacterSex characterSex(std::string_view ch) {
    if (!isWide(ch))
        return CharacterSex::Unknown;
    // One slot per two-byte code, filled once from the three lists (a run asks this for every name).
    static const auto table = [] {
        auto t = std::make_unique<std::array<CharacterSex, 65536>>();
        t->fill(CharacterSex::Unknown);
        for (const auto &[list, sex] : {std::pair{std::string_view(kMaleCharacters), CharacterSex::Male},
                                        std::pair{std::string_view(kFemaleCharacters), CharacterSex::Female},
                                        std::pair{std::string_view(kNeutralCharacters), CharacterSex::Neutral}})
            for (size_t i = 0; i + 2 <= list.size(); i += 2)
                if (auto &slot = (*t)[wideCode(list.substr(i, 2))]; slot == CharacterSex::Unknown)
                    slot = sex; // a character in two lists keeps the first, as the lists are read in order
        return t;
    }();
    return (*table)[wideCode(ch)];
}

SexLean sexLean(std::string_view givenName) {
    int male = 0, female = 0;
    for (const auto &ch : widePieces(givenName)) {
        const CharacterSex s = characterSex(ch);
        male += s == CharacterSex::Male;
        female += s == CharacterSex::Female;
    }
    return male > female ? SexLean::Male : female > male ? SexLean::Female : SexLean::Neutral;
}

std::string sexLeanName(SexLean lean) {
    return lean == SexLean::Male ? "偏男" : lean == SexLean::Female ? "偏女" : "中性";
}

bool suitsSex(SexLean lean, bool male) {
    return lean == SexLean::Neutral || (lean == SexLean::Male) == male;
}

std::optional<Popularity> popularity(std::string_view givenName, std::string_view sex) {
    const std::string given = text::withoutSpaces(givenName);
    if (given.empty())
        return std::nullopt;
    std::optional<Popularity> best;
    // Rows come newest year first; within a year the better rank wins.
    for (const auto &r : kPopularNames) {
        if (given != r.given || (!sex.empty() && sex != r.sex))
            continue;
        if (best && (best->year != r.year || best->rank <= r.rank))
            continue;
        best = Popularity{r.year, r.sex, r.rank};
    }
    return best;
}

std::string popularityText(const Popularity &p) {
    return "热门名字：" + std::to_string(p.year) + "年新生儿" + (p.sex == "男" ? "男孩" : "女孩") + "第" +
           std::to_string(p.rank) + "位";
}

std::vector<Elder> parseElders(std::string_view text, const std::vector<std::string> &listedSurnames) {
    // Separators become spaces, then every run of characters is one name.
    std::string flat;
    for (const auto &p : numerology::splitCharacters(text)) {
        const bool sep = p == "," || p == ";" || p == " " || p == "\t" || p == "\r" || p == "\n" || p == "，" ||
                         p == "、" || p == "；" || p == "　";
        flat += sep ? std::string(" ") : p;
    }
    std::vector<Elder> out;
    size_t at = 0;
    while (at < flat.size()) {
        const size_t end = std::min(flat.find(' ', at), flat.size());
        std::string name = flat.substr(at, end - at);
        at = end + 1;
        const auto pieces = widePieces(name);
        if (pieces.empty() || pieces.size() * 2 != name.size())
            continue;
        if (std::any_of(out.begin(), out.end(), [&](const Elder &e) { return e.name == name; }))
            continue;
        size_t surnameBytes = 0;
        for (const auto &s : listedSurnames)
            if (s.size() > surnameBytes && s.size() < name.size() && name.compare(0, s.size(), s) == 0)
                surnameBytes = s.size();
        if (surnameBytes == 0 && pieces.size() > 1)
            surnameBytes = pieces.size() == 4 ? 4 : 2;
        out.push_back({name, name.substr(surnameBytes)});
    }
    return out;
}

std::string eldersText(const std::vector<Elder> &elders) {
    std::string s;
    for (const auto &e : elders)
        s += (s.empty() ? "" : "，") + e.name;
    return s;
}

std::vector<AvoidanceHit> avoidanceHits(std::string_view givenName, const std::vector<Elder> &elders) {
    std::vector<AvoidanceHit> hits;
    const auto mine = widePieces(givenName);
    for (const auto &ch : mine)
        for (const auto &e : elders)
            for (const auto &theirs : widePieces(e.given)) {
                if (ch == theirs) {
                    hits.push_back({e.name, ch, theirs, false});
                    continue;
                }
                const std::string a = syllableOf(ch);
                if (!a.empty() && a == syllableOf(theirs))
                    hits.push_back({e.name, ch, theirs, true});
            }
    return hits;
}

std::string avoidanceText(const AvoidanceHit &h) {
    if (!h.homophone)
        return "用了长辈“" + h.elder + "”名中的“" + h.character + "”字";
    return "“" + h.character + "”与长辈“" + h.elder + "”的“" + h.elderCharacter + "”同音";
}

namespace {

// Every pair of neighbouring characters of every verse line, with the first line (in poem order)
// that holds it: a name's source is then one search instead of a pass over all poems.
struct VerseIndex {
    std::vector<std::pair<uint32_t, uint32_t>> firstLineOfPair; ///< sorted by pair
    std::vector<VerseSource> lines;
};

uint32_t pairKey(std::string_view a, std::string_view b) {
    auto byte = [](std::string_view s, size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
    return byte(a, 0) << 24 | byte(a, 1) << 16 | byte(b, 0) << 8 | byte(b, 1);
}

std::shared_ptr<const VerseIndex> buildVerseIndex(db::Database &db) {
    auto index = std::make_shared<VerseIndex>();
    db.each("SELECT \"诗人\", \"诗名\", \"诗句\" FROM \"诗词\" ORDER BY rowid", {}, [&](const db::Row &r) {
        for (const std::string &line : generation::verseLines(r.text(2))) {
            const auto pieces = numerology::splitCharacters(line);
            bool kept = false;
            for (size_t i = 0; i + 1 < pieces.size(); ++i) {
                if (pieces[i].size() != 2 || pieces[i + 1].size() != 2)
                    continue;
                if (!kept) {
                    index->lines.push_back(VerseSource{r.text(0), r.text(1), line});
                    kept = true;
                }
                index->firstLineOfPair.emplace_back(pairKey(pieces[i], pieces[i + 1]),
                                                    static_cast<uint32_t>(index->lines.size() - 1));
            }
        }
        return true;
    });
    // Stable: among equal pairs the first line in poem order stays first.
    std::stable_sort(index->firstLineOfPair.begin(), index->firstLineOfPair.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    index->firstLineOfPair.erase(std::unique(index->firstLineOfPair.begin(), index->firstLineOfPair.end(),
                                             [](const auto &x, const auto &y) { return x.first == y.first; }),
                                 index->firstLineOfPair.end());
    return index;
}

// The first line (in poem order) holding the two characters side by side, found by the poems that
// hold them in their text: one statement, a few milliseconds, nothing built.
std::optional<VerseSource> scanForPair(db::Database &db, std::string_view a, std::string_view b) {
    const std::string pair = std::string(a) + std::string(b);
    std::optional<VerseSource> found;
    db.each("SELECT \"诗人\", \"诗名\", \"诗句\" FROM \"诗词\" WHERE instr(\"诗句\", ?) > 0 ORDER BY rowid",
            {db::TextRef{pair}}, [&](const db::Row &r) {
                for (const std::string &line : generation::verseLines(r.text(2))) {
                    const auto pieces = numerology::splitCharacters(line);
                    for (size_t i = 0; i + 1 < pieces.size(); ++i)
                        if (pieces[i] == a && pieces[i + 1] == b) {
                            found = VerseSource{r.text(0), r.text(1), line};
                            return false;
                        }
                }
                return true;
            });
    return found;
}

// Lookups a process makes by scanning before it builds the index of every pair: a single check
// stays cheap, a long batch pays for the index once.
constexpr unsigned kScansBeforeIndex = 16;

struct VerseCache {
    long long rows = 0; ///< max(rowid) of the poems when the entry was made
    unsigned lookups = 0;
    std::shared_ptr<const VerseIndex> index;
};

/// The source of a pair: scanned for the first lookups on a database file, then from the index made
/// once per file. The poems' last rowid is read once per file and process (the poems change only
/// when the data is refreshed at start-up).
std::optional<VerseSource> lookUpPair(db::Database &db, std::string_view a, std::string_view b) {
    static std::mutex mutex;
    static std::map<std::string, VerseCache> byFile;
    const std::string key = db.file().string();
    std::shared_ptr<const VerseIndex> index;
    {
        std::lock_guard lock(mutex);
        auto [it, fresh] = byFile.try_emplace(key);
        VerseCache &entry = it->second;
        if (fresh || key.empty()) {
            const auto count = db.queryOne("SELECT max(rowid) FROM \"诗词\"");
            const long long rows = count ? count->integer(0) : 0;
            if (!fresh && rows != entry.rows)
                entry = {};
            entry.rows = rows;
        }
        if (!entry.index && ++entry.lookups > kScansBeforeIndex)
            entry.index = buildVerseIndex(db);
        index = entry.index;
    }
    if (!index)
        return scanForPair(db, a, b);
    const uint32_t key32 = pairKey(a, b);
    const auto it = std::lower_bound(index->firstLineOfPair.begin(), index->firstLineOfPair.end(), key32,
                                     [](const auto &x, uint32_t k) { return x.first < k; });
    if (it == index->firstLineOfPair.end() || it->first != key32)
        return std::nullopt;
    return index->lines[it->second];
}

} // namespace

std::optional<VerseSource> verseSourceOf(db::Database &db, std::string_view givenName) {
    const auto chars = widePieces(givenName);
    if (chars.size() != 2 || chars[0] == chars[1])
        return std::nullopt;
    return lookUpPair(db, chars[0], chars[1]);
}

std::string verseSourceText(const VerseSource &s) {
    return s.poet + "《" + s.title + "》：" + s.line;
}

NameProfile profileOf(std::string_view fullName, std::string_view surname, const std::vector<Elder> &elders,
                      db::Database *db, std::string_view sex) {
    NameProfile p;
    p.fullName = text::withoutSpaces(fullName);
    p.surname = text::withoutSpaces(surname);
    p.givenName = givenNameOf(p.fullName, p.surname);
    p.meanings = nameMeanings(p.givenName);
    p.meaningLine = meaningLine(p.meanings);
    p.lean = sexLean(p.givenName);
    p.popular = popularity(p.givenName, sex);
    p.avoidance = avoidanceHits(p.givenName, elders);
    p.pairing = quality::judgePairing(p.givenName);
    if (db)
        p.source = verseSourceOf(*db, p.givenName);
    return p;
}

CardTexts cardTextsOf(db::Database *db, std::string_view fullName, std::string_view surname) {
    const NameProfile p = profileOf(fullName, surname, {}, db);
    CardTexts c;
    c.fullName = p.fullName;
    c.pinyin = numerology::namePinyin(p.fullName, p.surname);
    while (!c.pinyin.empty() && c.pinyin.back() == ' ')
        c.pinyin.pop_back();
    c.meaning = p.meaningLine;
    if (p.source) {
        c.verse = p.source->line;
        c.source = p.source->poet + "《" + p.source->title + "》";
    }
    if (const auto score = numerology::nameScoreValue(p.fullName, p.surname))
        c.score = std::to_string(*score) + "分";
    c.elements = numerology::elementString(p.fullName);
    c.note = sexLeanName(p.lean);
    if (p.popular)
        c.note += "　" + popularityText(*p.popular);
    return c;
}

} // namespace divuza::profile
