#include "numerology/characters.h"
#include "text/gbk_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace divuza::numerology {
namespace {

struct CountList {
    int count;
    const char *chars;
};
struct ElementList {
    const char *element;
    const char *chars;
};
struct SurnameReading {
    const char *surname;
    const char *reading;
};
struct GivenNameReading {
    const char *zi;
    const char *reading;
};

#include "numerology/character_tables.inc"

constexpr int kElementCount = sizeof(kElementLists) / sizeof(kElementLists[0]);

inline unsigned byteAt(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}
inline uint16_t codeOf(std::string_view twoBytes) {
    return static_cast<uint16_t>(byteAt(twoBytes, 0) << 8 | byteAt(twoBytes, 1));
}

/// Everything known about one two-byte code, resolved once by the first-row, highest-list and
/// last-list rules. Kept small (offsets, not pointers): a single query touches few of its pages.
struct CharInfo {
    uint32_t readingAt = 0;      // offset in kPinyinText of the first reading of the first row; 0 = none
    uint16_t readingsLength = 0; // all readings of that row, with their commas
    uint16_t traditional = 0;    // 0 = maps to itself
    uint8_t readingLength = 0;
    uint8_t strokes = 0; // first StrokeTable row
    uint8_t kangxi = 0;  // highest Kangxi list, else strokes of the traditional form
    uint8_t element = 0; // 1 + index of the last element list holding it; 0 = none
    uint8_t given = 0;   // 1 + row of kGivenNameReadings (its reading in a given name); 0 = none

    const char *reading() const { return readingAt ? kPinyinText + readingAt : nullptr; }
    const char *givenReading() const { return given ? kGivenNameReadings[given - 1].reading : nullptr; }
};

// Slots for the two-byte codes lead 0x81-0xFE, trail 0x40-0xFE; every other code has no info.
constexpr unsigned kTrails = 0xFE - 0x40 + 1;

struct Index {
    std::array<CharInfo, (0xFE - 0x81 + 1) * kTrails> slots{};
    std::array<std::string, kElementCount + 1> elementNames;

    static int slotOf(uint16_t code) {
        const unsigned lead = code >> 8, trail = code & 0xFF;
        return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE
                   ? static_cast<int>((lead - 0x81) * kTrails + (trail - 0x40))
                   : -1;
    }
    const CharInfo &at(uint16_t code) const {
        static const CharInfo none;
        const int slot = slotOf(code);
        return slot < 0 ? none : slots[static_cast<size_t>(slot)];
    }
    CharInfo &at(uint16_t code) { return const_cast<CharInfo &>(std::as_const(*this).at(code)); }
};

Index *buildIndex() {
    auto *ix = new Index;
    const std::string_view pinyin(kPinyinText, sizeof kPinyinText - 1);
    for (size_t at = 0; at < pinyin.size();) {
        size_t end = pinyin.find('\n', at);
        if (end == std::string_view::npos)
            end = pinyin.size();
        const std::string_view r = pinyin.substr(at, end - at);
        at = end + 1;
        CharInfo &ci = ix->at(codeOf(r));
        if (ci.readingAt)
            continue;
        const size_t comma = r.find(',', 2);
        ci.readingAt = static_cast<uint32_t>(r.data() + 2 - kPinyinText);
        ci.readingLength = static_cast<uint8_t>((comma == std::string_view::npos ? r.size() : comma) - 2);
        ci.readingsLength = static_cast<uint16_t>(r.size() - 2);
    }
    static_assert(sizeof kStrokeChars - 1 == 2 * sizeof kStrokeCounts);
    std::array<bool, 65536> hasStrokes{};
    for (size_t i = 0; i < sizeof kStrokeCounts; ++i) {
        const uint16_t c = codeOf(std::string_view(kStrokeChars + 2 * i, 2));
        if (!hasStrokes[c]) {
            hasStrokes[c] = true;
            ix->at(c).strokes = kStrokeCounts[i];
        }
    }
    static_assert((sizeof kTraditionalPairs - 1) % 4 == 0);
    for (size_t i = 0; i + 4 < sizeof kTraditionalPairs; i += 4) {
        const std::string_view p(kTraditionalPairs + i, 4);
        ix->at(codeOf(p)).traditional = codeOf(p.substr(2));
    }
    for (const CountList &list : kKangxiLists) {
        const std::string_view chars(list.chars);
        for (size_t i = 0; i + 1 < chars.size(); i += 2)
            ix->at(codeOf(chars.substr(i, 2))).kangxi = static_cast<uint8_t>(list.count);
    }
    for (CharInfo &ci : ix->slots) {
        if (ci.kangxi == 0) {
            const uint16_t t = ci.traditional;
            ci.kangxi = t ? ix->at(t).strokes : ci.strokes;
        }
    }
    static_assert(std::size(kGivenNameReadings) < 255);
    for (size_t i = 0; i < std::size(kGivenNameReadings); ++i)
        ix->at(codeOf(kGivenNameReadings[i].zi)).given = static_cast<uint8_t>(i + 1);
    // The fallback above read the traditional form's own (already final) written count, never a
    // Kangxi value, so the order of this pass does not matter.
    for (int e = 0; e < kElementCount; ++e) {
        ix->elementNames[e + 1] = kElementLists[e].element;
        const std::string_view chars(kElementLists[e].chars);
        for (size_t i = 0; i + 1 < chars.size(); i += 2)
            ix->at(codeOf(chars.substr(i, 2))).element = static_cast<uint8_t>(e + 1);
    }
    return ix;
}

const Index &index() {
    static const std::unique_ptr<Index> ix(buildIndex());
    return *ix;
}

/// The info of a two-byte piece, or nullptr for anything else.
const CharInfo *infoOf(std::string_view piece) {
    if (piece.size() != 2)
        return nullptr;
    return &index().at(codeOf(piece));
}

/// Calls f for each piece of splitCharacters(text), without building the list.
template <typename F> void forEachPiece(std::string_view text, F f) {
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return;
    for (size_t i = 0; i < text.size();) {
        const size_t n = (byteAt(text, i) >= 123 && i + 1 < text.size()) ? 2 : 1;
        f(text.substr(i, n));
        i += n;
    }
}

template <typename Item> std::string joinPieces(std::string_view name, Item item) {
    std::string out;
    bool first = true;
    forEachPiece(name, [&](std::string_view p) {
        if (!first)
            out += '-';
        item(out, p);
        first = false;
    });
    return out;
}

/// ASCII letter of a GBK pinyin letter A8A1..A8C0 (tone marks dropped, ü as v).
char plainLetter(unsigned second) {
    static const char letters[] = "aaaaeeeeiiiioooouuuuvvvvveamnnng";
    return second >= 0xA1 && second <= 0xC0 ? letters[second - 0xA1] : 0;
}

} // namespace

std::vector<CharacterPiece> splitCharacters(std::string_view text) {
    std::vector<CharacterPiece> pieces;
    forEachPiece(text, [&](std::string_view p) { pieces.emplace_back(p); });
    return pieces;
}

namespace {

/// Appends the reading of each two-byte piece and a space; a given name takes the name reading of
/// a character where it has one.
void appendPinyin(std::string &out, std::string_view text, bool givenName) {
    const Index &ix = index();
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const CharInfo &ci = ix.at(codeOf(text.substr(i, 2)));
        if (const char *given = givenName ? ci.givenReading() : nullptr)
            out += given;
        else if (ci.readingAt)
            out.append(ci.reading(), ci.readingLength);
        else
            out += fallbackPinyin(text.substr(i, 2));
        out += ' ';
    }
}

} // namespace

std::string pinyinOf(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    appendPinyin(out, text, false);
    return out;
}

std::string givenNameReading(std::string_view piece) {
    const CharInfo *ci = infoOf(piece);
    return ci && ci->given ? std::string(ci->givenReading()) : std::string();
}

std::string givenNamePinyin(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    appendPinyin(out, text, true);
    return out;
}

std::string fallbackPinyin(std::string_view piece) {
    if (piece.size() != 2)
        return {};
    const unsigned b0 = byteAt(piece, 0), b1 = byteAt(piece, 1);
    if (b0 < 0xB0 || b0 > 0xF7 || b1 <= 0xA0)
        return {};
    const CharInfo &ci = index().at(codeOf(piece));
    std::string out;
    for (size_t i = 0; i < ci.readingLength; ++i) {
        const unsigned b = static_cast<unsigned char>(ci.reading()[i]);
        if (b < 0x80) {
            if (b >= 'a' && b <= 'z')
                out += static_cast<char>(b);
        } else if (i + 1 < ci.readingLength) {
            if (b == 0xA8)
                if (const char c = plainLetter(static_cast<unsigned char>(ci.reading()[i + 1])))
                    out += c;
            ++i;
        }
    }
    return out;
}

std::string readingsOf(std::string_view piece) {
    const CharInfo *ci = infoOf(piece);
    if (!ci || !ci->readingAt)
        return {};
    std::string_view all(ci->reading(), ci->readingsLength); // the rest of the character's first row
    if (!all.empty() && all.back() == ',')
        all.remove_suffix(1);
    return std::string(all);
}

int simplifiedStrokes(std::string_view piece) {
    if (piece.size() != 2 || byteAt(piece, 0) < 127)
        return 0;
    return infoOf(piece)->strokes;
}

int kangxiStrokes(std::string_view piece) {
    const CharInfo *ci = infoOf(piece);
    return ci ? ci->kangxi : 0;
}

std::string traditionalForm(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const Index &ix = index();
    for (size_t i = 0; i < text.size();) {
        if (byteAt(text, i) >= 123 && i + 1 < text.size()) {
            const uint16_t t = ix.at(codeOf(text.substr(i, 2))).traditional;
            if (t) {
                out += static_cast<char>(t >> 8);
                out += static_cast<char>(t & 0xFF);
            } else {
                out.append(text.substr(i, 2));
            }
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string elementOf(std::string_view piece) {
    const CharInfo *ci = infoOf(piece);
    return ci ? index().elementNames[ci->element] : std::string();
}

std::string elementString(std::string_view name) {
    const Index &ix = index();
    return joinPieces(name, [&](std::string &out, std::string_view p) {
        if (const CharInfo *ci = infoOf(p))
            out += ix.elementNames[ci->element];
    });
}

std::string strokeString(std::string_view name) {
    return joinPieces(name, [](std::string &out, std::string_view p) { out += std::to_string(simplifiedStrokes(p)); });
}

std::string kangxiStrokeString(std::string_view name) {
    return joinPieces(name, [](std::string &out, std::string_view p) { out += std::to_string(kangxiStrokes(p)); });
}

namespace {

// The special readings by the GBK code of the surname's first character: a name's reading looks
// its surname up with one array access instead of scanning the table.
struct SurnameReadingIndex {
    std::vector<uint16_t> first; ///< per code: 1 + index of the first row starting with it, or 0
    SurnameReadingIndex() : first(65536, 0) {
        for (size_t i = 0; i < std::size(kSurnameReadings); ++i) {
            const std::string_view s = kSurnameReadings[i].surname;
            if (s.size() >= 2 && first[codeOf(s.substr(0, 2))] == 0)
                first[codeOf(s.substr(0, 2))] = static_cast<uint16_t>(i + 1);
        }
    }
};

const char *findSurnameReading(std::string_view surname) {
    static const SurnameReadingIndex index;
    if (surname.size() < 2)
        return nullptr;
    const unsigned at = index.first[codeOf(surname.substr(0, 2))];
    if (at == 0)
        return nullptr;
    for (size_t i = at - 1; i < std::size(kSurnameReadings); ++i) {
        const std::string_view s = kSurnameReadings[i].surname;
        if (s.size() >= 2 && s.substr(0, 2) != surname.substr(0, 2))
            continue;
        if (s == surname)
            return kSurnameReadings[i].reading;
    }
    return nullptr;
}

} // namespace

namespace {

// Two-character words read as words: the keys are sorted GBK bytes, so a name is found by a
// binary search on its four bytes; the readings are found through offsets made once.
struct WordReadingIndex {
    std::vector<uint32_t> keys;
    std::vector<uint32_t> offsets;
    WordReadingIndex() {
        keys.reserve(kWordReadingCount);
        offsets.reserve(kWordReadingCount);
        for (size_t i = 0; i < kWordReadingCount; ++i)
            keys.push_back(keyOf(std::string_view(kWordReadingKeys + 4 * i, 4)));
        for (size_t at = 0; offsets.size() < kWordReadingCount; at += std::strlen(kWordReadingTexts + at) + 1)
            offsets.push_back(static_cast<uint32_t>(at));
    }
    static uint32_t keyOf(std::string_view w) {
        return uint32_t(byteAt(w, 0)) << 24 | uint32_t(byteAt(w, 1)) << 16 | uint32_t(byteAt(w, 2)) << 8 |
               uint32_t(byteAt(w, 3));
    }
};

} // namespace

const char *wordReading(std::string_view word) {
    if (word.size() != 4 || byteAt(word, 0) < 0x81 || byteAt(word, 2) < 0x81)
        return nullptr;
    static const WordReadingIndex index;
    const uint32_t key = WordReadingIndex::keyOf(word);
    const auto it = std::lower_bound(index.keys.begin(), index.keys.end(), key);
    if (it == index.keys.end() || *it != key)
        return nullptr;
    return kWordReadingTexts + index.offsets[static_cast<size_t>(it - index.keys.begin())];
}

namespace {

void appendGivenNamePinyin(std::string &out, std::string_view given) {
    if (const char *word = wordReading(given))
        out += word;
    else
        appendPinyin(out, given, true);
}

} // namespace

std::string nameReadingOf(std::string_view piece) {
    if (std::string given = givenNameReading(piece); !given.empty())
        return given;
    std::string first = pinyinOf(piece);
    if (!first.empty())
        first.pop_back();
    return first;
}

std::string surnameReading(std::string_view surname) {
    const char *reading = findSurnameReading(surname);
    if (!reading)
        return {};
    std::string out(reading);
    out += ' ';
    return out;
}

std::string namePinyin(std::string_view fullName, std::string_view surname) {
    // Names and surnames rarely hold spaces: copy only those that do.
    std::string nameCopy, surnameCopy;
    std::string_view name = fullName, sur = surname;
    if (text::hasSpaces(name))
        name = nameCopy = text::withoutSpaces(name);
    if (text::hasSpaces(sur))
        sur = surnameCopy = text::withoutSpaces(sur);
    std::string out;
    out.reserve(name.size() * 4);
    if (!sur.empty() && name.substr(0, sur.size()) == sur) {
        if (const char *reading = findSurnameReading(sur))
            (out += reading) += ' ';
        else
            appendPinyin(out, sur, false);
        appendGivenNamePinyin(out, name.substr(sur.size()));
        return out;
    }
    appendPinyin(out, name, false);
    return out;
}

} // namespace divuza::numerology
