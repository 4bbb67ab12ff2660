#include "generation/poetry.h"
#include "tools/unsuitable_chars.h"

#include "app/program_state.h"
#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"
#include "text/gbk.h"
#include "text/gbk_text.h"

#include <mutex>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace divuza::generation {
namespace {

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    std::string out;
    size_t i = 0;
    while (true) {
        const size_t k = s.find(from, i);
        if (k == std::string::npos)
            break;
        out.append(s, i, k - i);
        out += to;
        i = k + from.size();
    }
    out.append(s, i);
    return out;
}

bool isLineBreakMark(std::string_view piece) {
    for (std::string_view mark : {"，", ",", ".", "。", "？", "?"})
        if (piece == mark)
            return true;
    return false;
}

// Cuts by the GBK lead byte, so that a trail byte is never taken for ASCII punctuation.
std::vector<std::string> pieces(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const size_t n = static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size() ? 2 : 1;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string sourceText(const VerseSource &s) {
    return sourceTitle(s) + " " + s.line;
}

} // namespace

std::vector<std::string> verseLines(std::string_view verse) {
    std::string marked;
    for (const std::string &p : pieces(verse))
        marked += isLineBreakMark(p) ? std::string("\r\n") : p;
    marked = replaceAll(std::move(marked), "\r\n\r\n", "\r\n");
    std::string cleaned;
    for (const std::string &p : pieces(marked))
        if (p != "\xAA\xBD" && p != " " && p != "　")
            cleaned += p;
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t k = cleaned.find("\r\n", start);
        if (k == std::string::npos) {
            lines.push_back(cleaned.substr(start));
            break;
        }
        lines.push_back(cleaned.substr(start, k - start));
        start = k + 2;
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::vector<std::string>> poemGrid(std::string_view verse) {
    std::vector<std::vector<std::string>> grid;
    for (const std::string &line : verseLines(verse))
        if (auto row = combinationCharacters(line); !row.empty())
            grid.push_back(std::move(row));
    return grid;
}

std::vector<std::optional<VerseSource>> matchSources(const std::vector<std::string> &characters,
                                                     const std::vector<CollectedCharacter> &ticked) {
    std::vector<std::optional<VerseSource>> out;
    std::vector<bool> used(ticked.size(), false);
    size_t from = 0; // ticked entries are taken in order, so a repeated character keeps its own poem
    for (const std::string &c : characters) {
        std::optional<VerseSource> found;
        for (size_t k = from; k < ticked.size(); ++k)
            if (!used[k] && ticked[k].character == c) {
                used[k] = true;
                found = ticked[k].source;
                from = k + 1;
                break;
            }
        out.push_back(std::move(found));
    }
    return out;
}

std::string sourceTitle(const VerseSource &s) {
    return s.poet + "《" + s.title + "》";
}

std::string pairSource(const std::optional<VerseSource> &a, const std::optional<VerseSource> &b) {
    if (!a && !b)
        return {};
    if (!a || !b)
        return sourceText(a ? *a : *b);
    if (*a == *b)
        return sourceText(*a);
    if (a->poet == b->poet && a->title == b->title)
        return sourceText(*a) + "／" + b->line;
    return sourceText(*a) + "；" + sourceText(*b);
}

namespace {

// SQLite's messages are UTF-8; the run says everything in GBK.
std::string storeFailure(const db::Database &db) {
    return "保存名字失败: " + text::utf8ToGbk(db.lastError()).value_or(db.lastError());
}

// Scores and stores the names `next` gives, one transaction a batch. A batch goes to `onBatch` only
// once committed; the first database failure rolls the batch back and ends the run, saying why.
PoetryRun runPoetry(db::Database *db, std::string_view surname, const std::function<bool(std::string &)> &next,
                    std::atomic<bool> &cancel, size_t batchSize,
                    const std::function<void(std::vector<NameCandidate> &&, size_t)> &onBatch) {
    std::lock_guard lock(app::programLock());
    cancel = false;
    if (batchSize == 0)
        batchSize = 1;
    PoetryRun run;
    std::vector<NameCandidate> batch;
    bool open = false;
    const auto fail = [&](std::string why) {
        if (open)
            db->rollback();
        open = false;
        batch.clear();
        run.error = std::move(why);
    };
    const auto hand = [&] {
        if (open && !db->commit()) {
            fail(storeFailure(*db));
            return false;
        }
        open = false;
        run.done += batch.size();
        if (onBatch && !batch.empty())
            onBatch(std::move(batch), run.done);
        batch.clear();
        return true;
    };
    std::string name;
    while (!cancel && next(name)) {
        if (db && !open) {
            // BEGIN IMMEDIATE has waited once for the write lock; going on row by row would wait again per row.
            if (!db->begin()) {
                fail("数据库正被另一个程序写入，请稍后再试");
                return run;
            }
            open = true;
        }
        batch.push_back(scoreName(name, surname, Mode::Poetry));
        if (db && !scoreAndStore(*db, batch.back()) && db->lastStatementFailed()) {
            fail(storeFailure(*db));
            return run;
        }
        if (batch.size() >= batchSize && !hand())
            return run;
    }
    hand();
    return run;
}

} // namespace

size_t runPoetryNames(db::Database *db, std::string_view surname, const std::vector<std::string> &fullNames,
                      std::atomic<bool> &cancel, size_t batchSize,
                      const std::function<void(std::vector<NameCandidate> &&, size_t)> &onBatch, std::string *error) {
    size_t at = 0;
    const PoetryRun run = runPoetry(
        db, surname,
        [&](std::string &name) {
            if (at == fullNames.size())
                return false;
            name = fullNames[at++];
            return true;
        },
        cancel, batchSize, onBatch);
    if (error)
        *error = run.error;
    return run.done;
}

PoetryRun runPoetryPairs(db::Database *db, std::string_view surname, const std::vector<std::string> &characters,
                         std::atomic<bool> &cancel, size_t batchSize,
                         const std::function<void(std::vector<NameCandidate> &&, size_t)> &onBatch,
                         const std::function<bool(const std::string &)> &skip) {
    const std::string s = text::withoutSpaces(surname);
    size_t i = 0, j = 0;
    return runPoetry(
        db, surname,
        [&](std::string &name) {
            do {
                if (i == characters.size())
                    return false;
                name = s + characters[i] + characters[j];
                if (++j == characters.size()) {
                    j = 0;
                    ++i;
                }
            } while (skip && skip(name));
            return true;
        },
        cancel, batchSize, onBatch);
}

std::optional<PoemCollection> collectionFromText(std::string_view t) {
    if (t == "全部")
        return PoemCollection::All;
    if (t == "诗经")
        return PoemCollection::Shijing;
    if (t == "楚辞")
        return PoemCollection::Chuci;
    if (t == "唐诗")
        return PoemCollection::Tang;
    if (t == "宋词")
        return PoemCollection::Song;
    return std::nullopt;
}

bool excludedFromVerseNames(std::string_view gbkCharacter) {
    // Function words of classical verse make no given name (之子, 其华).
    static constexpr std::string_view kFunctionWords = "之兮乎也矣焉哉其而以于尔者所与乃且夫盖曰或岂奚彼此兹诸";
    for (size_t i = 0; i + 1 < kFunctionWords.size(); i += 2)
        if (kFunctionWords.substr(i, 2) == gbkCharacter)
            return true;
    return tools::isUnsuitableCharacter(gbkCharacter);
}

std::vector<VerseName> verseNames(db::Database &db, const VerseNameOptions &o) {
    const char *select = "SELECT p.\"诗人\", p.\"诗名\", p.\"诗句\" FROM \"诗词\" p "
                         "LEFT JOIN \"诗集\" b ON b.\"ID\" = p.\"ID\" WHERE ";
    std::vector<db::Row> rows;
    const std::string order = " ORDER BY p.rowid";
    switch (o.collection) {
    case PoemCollection::Shijing:
    case PoemCollection::Chuci:
        rows = db.query(std::string(select) + "p.\"朝代\" = ? AND b.\"书名\" = ?" + order,
                        {"先秦", o.collection == PoemCollection::Shijing ? "诗经" : "楚辞"});
        break;
    case PoemCollection::Tang:
    case PoemCollection::Song:
        rows = db.query(std::string(select) + "p.\"朝代\" = ?" + order,
                        {o.collection == PoemCollection::Tang ? "唐" : "宋"});
        break;
    case PoemCollection::All:
        rows =
            db.query(std::string(select) + "(p.\"朝代\" = ? AND b.\"书名\" IN (?, ?)) OR p.\"朝代\" IN (?, ?)" + order,
                     {"先秦", "诗经", "楚辞", "唐", "宋"});
        break;
    }

    // A character qualifies once: it has an element, is in the sex's pools and is not excluded.
    std::unordered_set<std::string> pool;
    using numerology::Pool;
    const Pool pools[2] = {o.male ? Pool::Boys : Pool::Girls, o.male ? Pool::StarBoys : Pool::StarGirls};
    for (const Pool p : pools) {
        const std::string_view s = numerology::characterPool(p);
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            pool.emplace(s.substr(i, 2));
    }
    std::unordered_map<std::string, bool> known;
    auto usable = [&](const std::string &c) {
        if (c.size() != 2 || !pool.count(c))
            return false;
        auto [it, added] = known.try_emplace(c, false);
        if (added)
            it->second = !numerology::elementOf(c).empty() && !(o.excluded && o.excluded(c));
        return it->second;
    };

    struct Line {
        size_t row;
        std::string text;
        std::vector<std::string> chars; // splitCharacters(text)
        std::vector<size_t> positions;  // of the usable characters
    };
    std::vector<Line> lines;
    for (size_t r = 0; r < rows.size(); ++r)
        for (std::string &line : verseLines(rows[r].text(2))) {
            Line l{r, std::move(line), {}, {}};
            l.chars = numerology::splitCharacters(l.text);
            for (size_t k = 0; k < l.chars.size(); ++k)
                if (usable(l.chars[k]))
                    l.positions.push_back(k);
            if (l.positions.size() >= 2)
                lines.push_back(std::move(l));
        }

    std::vector<VerseName> out;
    if (lines.empty() || o.count == 0)
        return out;
    const std::string surname = text::withoutSpaces(o.surname);
    std::mt19937 rng(o.seed);
    std::unordered_set<std::string> seen;
    std::unordered_map<std::string, bool> badLine;
    // Enough draws to find the names when many pass, bounded when few do.
    const size_t attempts = std::max<size_t>(20000, o.count * 400);
    for (size_t a = 0; a < attempts && out.size() < o.count; ++a) {
        const Line &l = lines[std::uniform_int_distribution<size_t>(0, lines.size() - 1)(rng)];
        size_t i = std::uniform_int_distribution<size_t>(0, l.positions.size() - 1)(rng);
        size_t j = std::uniform_int_distribution<size_t>(0, l.positions.size() - 2)(rng);
        if (j >= i)
            ++j;
        else
            std::swap(i, j);
        const std::string given = l.chars[l.positions[i]] + l.chars[l.positions[j]];
        if (!seen.insert(given).second || !passesProfileOptions(given, true, true, o.elders))
            continue;
        NameCandidate c = scoreName(surname + given, surname, Mode::Poetry);
        if (c.score < o.floor || quality::hasFault(c.fullName, surname) || (!o.anyPairing && !quality::pairsWell(given, o.male ? quality::PairingSex::Male : quality::PairingSex::Female)))
            continue;
        // A line with an unsuitable character or a bad word in it is no source to quote for a name.
        auto [bad, first] = badLine.try_emplace(l.text, false);
        if (first) {
            for (const std::string &ch : l.chars)
                bad->second = bad->second || tools::isUnsuitableCharacter(ch);
            bad->second = bad->second || quality::readsAsBadWord(l.text);
        }
        if (bad->second)
            continue;
        const db::Row &row = rows[l.row];
        out.push_back({std::move(c), row.text(0), row.text(1), l.text, l.positions[i], l.positions[j]});
    }
    return out;
}

} // namespace divuza::generation
