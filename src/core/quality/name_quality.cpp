#include "quality/name_quality.h"
#include "text/gbk_text.h"

#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "tools/unsuitable_chars.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace divuza::quality {
namespace {

using namespace std::string_view_literals;

struct HomophoneRow {
    const char *word, *reading, *tones;
};

#include "quality/quality_tables.inc"

const std::array<uint8_t, 65536> &levelTable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint8_t, 65536>>();
        t->fill(0);
        const std::string_view lists[] = {{kLevel1Chars, sizeof kLevel1Chars - 1},
                                          {kLevel2Chars, sizeof kLevel2Chars - 1},
                                          {kLevel3Chars, sizeof kLevel3Chars - 1}};
        for (uint8_t lv = 1; lv <= 3; ++lv) {
            const std::string_view s = lists[lv - 1];
            for (size_t i = 0; i + 1 < s.size(); i += 2)
                (*t)[uint8_t(s[i]) << 8 | uint8_t(s[i + 1])] = lv;
        }
        return t;
    }();
    return *table;
}

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct IndexedRow {
    const HomophoneRow *row;
    bool derived; ///< from the dictionary's senses: only a tone-exact match counts
};

using HomophoneIndex = std::unordered_map<std::string, std::vector<IndexedRow>, StringHash, std::equal_to<>>;

const HomophoneIndex &homophoneIndex() {
    static const HomophoneIndex index = [] {
        HomophoneIndex ix;
        for (const HomophoneRow &row : kHomophoneRows)
            ix[row.reading].push_back({&row, false});
        for (const HomophoneRow &row : kDerivedRows) {
            auto &rows = ix[row.reading];
            bool known = false;
            for (const IndexedRow &r : rows)
                known = known || std::string_view(r.row->word) == row.word;
            if (!known)
                rows.push_back({&row, true});
        }
        return ix;
    }();
    return index;
}

bool isNameWord(std::string_view given) {
    return text::sortedCellsContain(std::string_view(kNameWords, sizeof kNameWords - 1), 4, given);
}

/// Characters of every name pool, looked up at run time so that a rebuilt pool counts at once.
const std::array<bool, 65536> &pooledCharacters() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<bool, 65536>>();
        t->fill(false);
        using numerology::Pool;
        for (const Pool p : {Pool::Boys, Pool::Girls, Pool::StarBoys, Pool::StarGirls}) {
            const std::string_view s = numerology::characterPool(p);
            for (size_t i = 0; i + 1 < s.size(); i += 2)
                (*t)[uint8_t(s[i]) << 8 | uint8_t(s[i + 1])] = true;
        }
        return t;
    }();
    return *table;
}

/// The tone a GBK pinyin letter (0xA8 0xA1-0xBF) carries, and its plain letter.
bool toneMark(uint8_t lead, uint8_t trail, int &tone, char &plain) {
    if (lead != 0xA8)
        return false;
    if (trail >= 0xA1 && trail <= 0xB8) {
        tone = (trail - 0xA1) % 4 + 1;
        plain = "aeiouv"[(trail - 0xA1) / 4];
        return true;
    }
    switch (trail) {
    case 0xB9:
        tone = 0, plain = 'v';
        return true; // ü
    case 0xBA:
        tone = 0, plain = 'e';
        return true; // ê
    case 0xBB:
        tone = 0, plain = 'a';
        return true; // ɑ
    case 0xBC:
        tone = 2, plain = 'm';
        return true; // ḿ
    case 0xBD:
        tone = 2, plain = 'n';
        return true; // ń
    case 0xBE:
        tone = 3, plain = 'n';
        return true; // ň
    case 0xBF:
        tone = 4, plain = 'n';
        return true; // ǹ
    case 0xC0:
        tone = 0, plain = 'g';
        return true; // ɡ
    }
    return false;
}

/// Plain letters and tone of one syllable.
int parseSyllable(std::string_view s, std::string *plain) {
    int tone = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const uint8_t c = uint8_t(s[i]);
        if (c >= 0x80 && i + 1 < s.size()) {
            int t = 0;
            char p = 0;
            if (toneMark(c, uint8_t(s[i + 1]), t, p)) {
                if (t)
                    tone = t;
                if (plain)
                    *plain += p;
            }
            ++i;
        } else if (plain && c < 0x80) {
            *plain += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return tone;
}

template <class F> void forEachSyllable(std::string_view pinyin, F f) {
    size_t start = 0;
    while (start < pinyin.size()) {
        size_t end = pinyin.find(' ', start);
        if (end == std::string_view::npos)
            end = pinyin.size();
        if (end > start)
            f(pinyin.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> pieces(std::string_view name) {
    std::vector<std::string> out;
    for (size_t i = 0; i < name.size();) {
        const size_t n = uint8_t(name[i]) >= 0x81 && i + 1 < name.size() ? 2 : 1;
        out.emplace_back(name.substr(i, n));
        i += n;
    }
    return out;
}

struct Reading {
    std::vector<std::string> plain;
    std::vector<int> tones;
};

Reading readingOf(std::string_view name, std::string_view surname, std::string *pinyinOut = nullptr) {
    std::string py = numerology::namePinyin(name, surname);
    while (!py.empty() && py.back() == ' ')
        py.pop_back();
    Reading r;
    forEachSyllable(py, [&](std::string_view syl) {
        r.plain.emplace_back();
        r.tones.push_back(parseSyllable(syl, &r.plain.back()));
    });
    if (pinyinOut)
        *pinyinOut = std::move(py);
    return r;
}

template <class F> void forEachHomophone(const Reading &r, F f) {
    const HomophoneIndex &ix = homophoneIndex();
    std::string key;
    for (size_t i = 0; i + 1 < r.plain.size(); ++i) {
        key = r.plain[i];
        for (size_t j = i + 1; j < r.plain.size(); ++j) {
            key += ' ';
            key += r.plain[j];
            const auto it = ix.find(std::string_view(key));
            if (it == ix.end())
                continue;
            for (const IndexedRow &entry : it->second) {
                const HomophoneRow *row = entry.row;
                bool strong = true;
                // A neutral tone of a hand-picked word matches any tone; a derived word must match
                // exactly (瘤子 is not 刘子).
                for (size_t k = i; k <= j; ++k) {
                    const int t = row->tones[k - i] - '0';
                    if ((t != 0 || entry.derived) && t != r.tones[k])
                        strong = false;
                }
                // Alike but for the tones matches too many ordinary names to warn about: two
                // syllables, or a word chosen by its senses rather than by hand.
                if (!strong && (j == i + 1 || entry.derived))
                    continue;
                if (!f(*row, strong))
                    return;
            }
        }
    }
}

void appendPattern(std::string &out, int tone) {
    out += tone == 1 || tone == 2 ? "平" : tone == 3 || tone == 4 ? "仄" : "?";
}

std::string quotedText(std::string_view s) {
    return "“" + std::string(s) + "”";
}

size_t surnameCharacters(std::string_view fullName, std::string_view surname) {
    if (fullName.compare(0, surname.size(), surname) != 0)
        return 0;
    size_t n = 0;
    for (size_t i = 0; i < surname.size(); i += uint8_t(surname[i]) >= 0x81 && i + 1 < surname.size() ? 2 : 1)
        ++n;
    return n;
}

/// The unsuitable list as a table by code: checking every generated name must stay cheap.
bool unsuitable(std::string_view c) {
    static const auto table = [] {
        auto t = std::make_unique<std::array<bool, 65536>>();
        t->fill(false);
        const std::string_view all = tools::unsuitableCharacters();
        for (size_t i = 0; i + 1 < all.size(); i += 2)
            (*t)[uint8_t(all[i]) << 8 | uint8_t(all[i + 1])] = true;
        return t;
    }();
    return c.size() == 2 && (*table)[uint8_t(c[0]) << 8 | uint8_t(c[1])];
}

bool givenNameUnsuitable(const std::vector<std::string> &chars, size_t from) {
    for (size_t i = from; i < chars.size(); ++i)
        if (unsuitable(chars[i]))
            return true;
    return false;
}

} // namespace

bool NameQuality::hasFault() const {
    if (!unsuitable.empty())
        return true;
    for (const HomophoneHit &h : homophones)
        if (h.strong)
            return true;
    return false;
}

bool isRareCharacter(std::string_view c) {
    if (c.size() != 2)
        return false;
    const CharLevel lv = charLevel(c);
    return lv == CharLevel::None || (lv == CharLevel::Three && !pooledCharacters()[uint8_t(c[0]) << 8 | uint8_t(c[1])]);
}

bool readsAsBadWord(std::string_view text, std::string *word) {
    bool found = false;
    forEachHomophone(readingOf(text::withoutSpaces(text), {}), [&](const HomophoneRow &row, bool strong) {
        if (!strong)
            return true;
        if (word)
            *word = row.word;
        found = true;
        return false;
    });
    return found;
}

CharLevel charLevel(std::string_view c) {
    if (c.size() != 2)
        return CharLevel::None;
    return CharLevel(levelTable()[uint8_t(c[0]) << 8 | uint8_t(c[1])]);
}

std::string_view levelName(CharLevel level) {
    switch (level) {
    case CharLevel::One:
        return "一级"sv;
    case CharLevel::Two:
        return "二级"sv;
    case CharLevel::Three:
        return "三级"sv;
    default:
        return {};
    }
}

std::vector<int> syllableTones(std::string_view pinyin) {
    std::vector<int> tones;
    forEachSyllable(pinyin, [&](std::string_view syl) { tones.push_back(parseSyllable(syl, nullptr)); });
    return tones;
}

std::string tonelessSyllable(std::string_view syllable) {
    std::string plain;
    parseSyllable(syllable, &plain);
    return plain;
}

std::string tonePattern(const std::vector<int> &tones) {
    std::string out;
    for (int t : tones)
        appendPattern(out, t);
    return out;
}

bool isTonePattern(std::string_view s) {
    if (s.empty())
        return false;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '?') {
            ++i;
            continue;
        }
        const std::string_view c = s.substr(i, 2);
        if (c != "平"sv && c != "仄"sv)
            return false;
        i += 2;
    }
    return true;
}

NameQuality checkName(std::string_view fullName, std::string_view surnameIn) {
    NameQuality q;
    q.fullName = text::withoutSpaces(fullName);
    q.surname = text::withoutSpaces(surnameIn);
    const Reading r = readingOf(q.fullName, q.surname, &q.pinyin);
    q.tones = r.tones;
    q.pattern = tonePattern(q.tones);
    forEachHomophone(r, [&](const HomophoneRow &row, bool strong) {
        for (HomophoneHit &h : q.homophones)
            if (h.word == row.word) {
                h.strong = h.strong || strong;
                return true;
            }
        q.homophones.push_back({row.word, row.reading, strong});
        return true;
    });
    q.characters = pieces(q.fullName);
    const size_t given = surnameCharacters(q.fullName, q.surname);
    for (size_t i = 0; i < q.characters.size(); ++i) {
        q.levels.push_back(charLevel(q.characters[i]));
        if (i >= given && unsuitable(q.characters[i]))
            q.unsuitable += q.characters[i];
    }
    if (given > 0 && q.characters.size() == given + 2 && isNameWord(q.fullName.substr(q.surname.size())))
        q.nameWord = q.fullName.substr(q.surname.size());

    // Level tones throughout are normal in names; one oblique tone on every syllable is not.
    const size_t n = q.tones.size();
    bool oneObliqueTone = n >= 3 && (q.tones[0] == 3 || q.tones[0] == 4);
    for (int t : q.tones)
        oneObliqueTone = oneObliqueTone && t == q.tones[0];
    if (oneObliqueTone)
        q.notes.push_back(std::string("全名每个字都读") + (q.tones[0] == 3 ? "第三声" : "第四声") + "，读起来拗口");
    for (const HomophoneHit &h : q.homophones)
        q.notes.push_back(h.strong ? "谐音" + quotedText(h.word) + "，容易被取笑"
                                   : "读音近似" + quotedText(h.word) + "（声调不同），留意谐音");
    for (size_t i = given; i < q.characters.size(); ++i)
        if (isRareCharacter(q.characters[i]))
            q.notes.push_back(quotedText(q.characters[i]) + "是生僻字，输入和识别不便");
    for (size_t i = 0; i + 1 < q.unsuitable.size(); i += 2)
        q.notes.push_back(quotedText(q.unsuitable.substr(i, 2)) + "字义不佳，不宜用于名字");
    if (!q.nameWord.empty()) {
        q.notes.push_back("名字是常用词" + quotedText(q.nameWord));
        q.mildNotes = 1;
    }
    return q;
}

bool passesQualityOptions(const QualityOptions &o, std::string_view fullName, std::string_view surname) {
    if (!o.any())
        return true;
    const std::string name = text::withoutSpaces(fullName);
    const std::string surnameText = text::withoutSpaces(surname);
    if (o.noFaults && givenNameUnsuitable(pieces(name), surnameCharacters(name, surnameText)))
        return false;
    if (o.commonCharsOnly) {
        for (size_t i = 0; i < name.size(); i += 2) {
            const CharLevel lv = charLevel(std::string_view(name).substr(i, 2));
            if (lv != CharLevel::One && lv != CharLevel::Two)
                return false;
        }
    }
    if (o.tonePatterns.empty() && !o.noBadHomophones && !o.noFaults)
        return true;
    const Reading r = readingOf(name, surnameText);
    if (!o.tonePatterns.empty()) {
        std::string pattern;
        for (int t : r.tones)
            appendPattern(pattern, t);
        bool allowed = false;
        for (const std::string &p : o.tonePatterns)
            allowed = allowed || p == pattern;
        if (!allowed)
            return false;
    }
    bool clean = true;
    if (o.noBadHomophones || o.noFaults)
        forEachHomophone(r, [&](const HomophoneRow &, bool strong) {
            if (o.noBadHomophones || strong)
                clean = false;
            return clean;
        });
    return clean;
}

bool hasFault(std::string_view fullName, std::string_view surname) {
    QualityOptions o;
    o.noFaults = true;
    return !passesQualityOptions(o, fullName, surname);
}

} // namespace divuza::quality
