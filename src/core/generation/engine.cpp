#include "generation/engine.h"
#include "text/gbk_text.h"

#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "numerology/pools.h"
#include "quality/pairing.h"
#include "text/gbk.h"

#include <algorithm>
#include <unordered_set>

namespace divuza::generation {
namespace {

constexpr double kTolerance = 0.0000001;

// The given-name characters of one attempt by the name shape; a settings error gives its message.
struct Shape {
    std::vector<std::string> given;
    std::optional<std::string> error;
};

Shape drawShape(const RunShape &shape, const AttemptOptions &o, std::string_view pool, std::mt19937 &rng) {
    const std::string surname = text::withoutSpaces(o.surname);
    const bool compound = surname.size() == 4;
    const std::string &f = o.fixedCharacter;
    const std::string &p = o.fixedPosition;
    auto r = [&] { return poolDraw(pool, rng); };
    Shape s;
    if (shape.nameLength == "二字") {
        if (!o.fixedOn)
            s.given = {r()};
        else if (p == "2")
            s.given = {f};
        else
            s.error = "设置错误：取两字名时，不指定第三或第四个字是 " + f;
    } else if (shape.nameLength == "三字") {
        if (!compound) {
            if (!o.fixedOn)
                s.given = {r(), r()};
            else if (p == "2")
                s.given = {f, r()};
            else if (p == "3" || p == "4")
                s.given = {r(), f};
        } else {
            if (!o.fixedOn)
                s.given = {r()};
            else if (p == "2")
                s.error = "设置错误：取三字名时，不指定第三或第四个字是 " + f;
            else if (p == "3" || p == "4")
                s.given = {f};
        }
    } else if (shape.nameLength == "四字") {
        if (!compound) {
            if (!o.fixedOn)
                s.given = {r(), r(), r()};
            else if (p == "2")
                s.given = {f, r(), r()};
            else if (p == "3")
                s.given = {r(), f, r()};
            else if (p == "4")
                s.given = {r(), r(), f};
        } else {
            if (!o.fixedOn)
                s.given = {r(), r()};
            else if (p == "2")
                s.error = "设置错误：复姓时不能限定名字的第二个字为： " + f;
            else if (p == "3")
                s.given = {f, r()};
            else if (p == "4")
                s.given = {r(), f};
        }
    }
    return s;
}

bool insertCandidate(db::Database &db, const NameCandidate &c) {
    // The candidate outlives the statement: its texts are bound without copies.
    using db::TextRef;
    return db.exec("INSERT INTO 生成名字(名字,姓氏,模式,汉字拼音,汉字五行,汉字笔画,康熙笔画,五格,评分) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {TextRef{c.fullName}, TextRef{c.surname}, TextRef{c.mode}, TextRef{c.pinyin}, TextRef{c.elements},
                    TextRef{c.strokes}, TextRef{c.kangxiStrokes}, TextRef{c.grids}, c.score});
}

} // namespace

std::string modeText(Mode mode) {
    switch (mode) {
    case Mode::Classic:
        return "经典";
    case Mode::HighScore:
        return "高分";
    case Mode::Star:
        return "明星";
    case Mode::Combination:
        return "组合";
    case Mode::Poetry:
        return "诗词";
    case Mode::None:
        break;
    }
    return {};
}

std::string poolDraw(std::string_view pool, std::mt19937 &rng) {
    const size_t length = pool.size();
    if (length < 4)
        return length >= 2 ? std::string(pool.substr(0, 2)) : std::string();
    std::uniform_int_distribution<size_t> pick(1, length - 2);
    size_t m = pick(rng);
    if (m % 2 == 0)
        ++m;
    // m counts from 1 and is odd, so the character starts at zero-based byte m - 1.
    return std::string(pool.substr(m - 1, 2));
}

std::string_view runPool(const RunShape &shape) {
    using numerology::Pool;
    if (shape.star)
        return numerology::characterPool(shape.male ? Pool::StarBoys : Pool::StarGirls);
    return numerology::characterPool(shape.male ? Pool::Boys : Pool::Girls);
}

std::optional<int> threshold(const RunShape &shape, const AttemptOptions &o) {
    if (o.mode == Mode::Classic || o.mode == Mode::Star)
        return std::nullopt;
    if (o.mode == Mode::HighScore && (shape.nameLength == "二字" || o.fixedOn))
        return 80;
    return 89;
}

NameCandidate scoreName(std::string_view fullName, std::string_view surname, Mode mode) {
    NameCandidate c;
    c.fullName = text::withoutSpaces(fullName);
    c.surname = text::withoutSpaces(surname);
    c.score = numerology::nameScoreValue(c.fullName, c.surname).value_or(0);
    c.elements = numerology::elementString(c.fullName);
    c.pinyin = numerology::namePinyin(c.fullName, c.surname);
    c.grids = numerology::fiveGridText(numerology::computeFiveGrids(c.fullName, c.surname));
    c.strokes = numerology::strokeString(c.fullName);
    c.kangxiStrokes = numerology::kangxiStrokeString(c.fullName);
    c.mode = modeText(mode);
    return c;
}

AttemptResult generateAttempt(const RunShape &shape, const AttemptOptions &o, std::mt19937 &rng) {
    AttemptResult result;
    Shape s = drawShape(shape, o, runPool(shape), rng);
    if (s.error) {
        result.settingsError = std::move(s.error);
        return result;
    }
    std::string fullName = text::withoutSpaces(o.surname);
    for (const std::string &g : s.given)
        fullName += g;
    fullName = text::withoutSpaces(fullName);
    const std::string surname = text::withoutSpaces(o.surname);

    const int score = numerology::nameScoreValue(fullName, surname).value_or(0);
    if (const auto t = threshold(shape, o); t && !(score - *t > kTolerance))
        return result;
    const std::string elements = numerology::elementString(fullName);
    for (int i = 0; i < app::kElementCount; ++i)
        if (o.elements[i] && elements.find(app::elementName(i)) == std::string::npos)
            return result;
    if (!quality::passesQualityOptions(o.quality, fullName, surname))
        return result;
    // A fixed character is the parents' own choice: only the drawn ones decide the sex lean.
    std::string drawn;
    for (const std::string &g : s.given)
        drawn += g;
    if (const std::string fixed = text::withoutSpaces(o.fixedCharacter); o.fixedOn && !fixed.empty())
        if (const size_t at = drawn.find(fixed); at != std::string::npos && at % 2 == 0)
            drawn.erase(at, fixed.size());
    const std::string given = profile::givenNameOf(fullName, surname);
    if (!passesProfileOptions(drawn, shape.male, o.anySexLean, {}) ||
        !passesProfileOptions(given, shape.male, true, o.elders))
        return result;
    const auto sex = o.anySexLean ? quality::PairingSex::Any
                     : shape.male ? quality::PairingSex::Male
                                  : quality::PairingSex::Female;
    if (!o.anyPairing && !quality::pairsWell(given, sex)) {
        result.pairingSkipped = true;
        return result;
    }
    result.candidate = scoreName(fullName, surname, o.mode);
    return result;
}

bool passesProfileOptions(std::string_view givenName, bool male, bool anySexLean,
                          const std::vector<profile::Elder> &elders) {
    if (!anySexLean && !profile::suitsSex(profile::sexLean(givenName), male))
        return false;
    return elders.empty() || profile::avoidanceHits(givenName, elders).empty();
}

bool scoreAndStore(db::Database &db, const NameCandidate &c) {
    if (db.exists("SELECT 1 FROM 生成名字 WHERE 名字 = ? LIMIT 1", {db::TextRef{c.fullName}}))
        return false;
    return insertCandidate(db, c);
}

std::optional<size_t> storeNew(db::Database &db, std::span<const NameCandidate> candidates, NameSet *known) {
    using db::TextRef;
    // One IN list of a fixed length (padded with nulls, which match nothing) keeps one prepared
    // statement, and SQLite probes the name index for the chunk in sorted order.
    constexpr size_t kChunk = 500;
    static const std::string lookup = [] {
        std::string sql = "SELECT 名字 FROM 生成名字 WHERE 名字 IN (?";
        for (size_t i = 1; i < kChunk; ++i)
            sql += ",?";
        return sql + ")";
    }();
    NameSet batchOnly;
    NameSet &taken = known ? *known : batchOnly;
    std::vector<db::Param> names;
    names.reserve(kChunk);
    const auto lookUp = [&] {
        names.resize(kChunk);
        const bool ok = db.each(lookup, names, [&](db::Row &row) {
            taken.insert(row.take(0));
            return true;
        });
        names.clear();
        return ok;
    };
    for (const NameCandidate &c : candidates)
        if (!taken.contains(c.fullName)) {
            names.emplace_back(TextRef{c.fullName});
            if (names.size() == kChunk && !lookUp())
                return std::nullopt;
        }
    if (!names.empty() && !lookUp())
        return std::nullopt;
    std::vector<std::pair<std::string, const NameCandidate *>> fresh; // the UTF-8 name SQLite orders by
    for (const NameCandidate &c : candidates)
        if (taken.insert(c.fullName).second)
            fresh.emplace_back(text::gbkToUtf8(c.fullName), &c);
    if (fresh.empty())
        return 0;
    // Each row gets the ID SQLite would give it stored in the batch's order, but the rows go in by
    // name, so the name index is filled front to back instead of at random places.
    const auto top = db.queryOne("SELECT max(ID) FROM 生成名字");
    if (!top)
        return std::nullopt;
    const int64_t first = top->integer(0) + 1;
    std::vector<int64_t> ids(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        ids[i] = first + static_cast<int64_t>(i);
    std::vector<size_t> order(fresh.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fresh[a].first < fresh[b].first; });
    for (size_t i : order) {
        const NameCandidate &c = *fresh[i].second;
        using db::TextRef;
        if (!db.exec("INSERT INTO 生成名字(ID,名字,姓氏,模式,汉字拼音,汉字五行,汉字笔画,康熙笔画,五格,评分) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {ids[i], TextRef{c.fullName}, TextRef{c.surname}, TextRef{c.mode}, TextRef{c.pinyin},
                      TextRef{c.elements}, TextRef{c.strokes}, TextRef{c.kangxiStrokes}, TextRef{c.grids}, c.score}))
            return std::nullopt;
    }
    return fresh.size();
}

std::vector<std::string> combinationCharacters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && i + 1 < text.size()) {
            const std::string piece(text.substr(i, 2));
            // Only a character with a reading is a Chinese character: punctuation and full-width
            // letters are dropped like half-width ones.
            if (!numerology::readingsOf(piece).empty())
                out.push_back(piece);
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> combinationNames(std::string_view surname, const std::vector<std::string> &characters) {
    const std::string s = text::withoutSpaces(surname);
    std::vector<std::string> names;
    names.reserve(characters.size() * characters.size());
    for (const auto &a : characters)
        for (const auto &b : characters)
            names.push_back(s + a + b);
    return names;
}

} // namespace divuza::generation
