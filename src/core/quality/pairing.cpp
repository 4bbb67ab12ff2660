#include "quality/pairing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace divuza::quality {
namespace {

// What a character is about (类), numbered as the table generator numbers them: 光 水 山 天 木 花
// 玉 金 鸟 兽 德 智 文 志 大 美 吉 乐 时 色 家 物 虚.
constexpr size_t kThemeCount = 23;

struct PairingRow {
    const char *character;
    char place;  ///< F first only, S second only, A either
    uint8_t theme;
    char kind;   ///< O thing, J natural image, Q quality, D aspiration or action, X function word
    char grade;  ///< T pairs freely, C ordinary, L only in set pairs
    bool single; ///< stands alone as a one-character given name
};

struct BadPair {
    const char *pair, *reason;
};

#include "quality/pairing_tables.inc"

// How the same-kind rule names two characters of one concrete theme; null where two characters
// of one theme go together (two virtues, two kinds of learning).
constexpr const char *kSameKindTexts[kThemeCount] = {
    "两个字都是光亮的意思", "两个字都是水名", "两个字都是山石名", "两个字都是天象", "两个字都是树木名",
    "两个字都是花草名", "两个字都是玉石名", "两个字都是金属器物名", "两个字都是鸟名", "两个字都是兽名",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "两个字都是时令", "两个字都是颜色",
    nullptr, "两个字都是具体的物", nullptr};
uint16_t codeOf(std::string_view ch) { return uint16_t(uint8_t(ch[0]) << 8 | uint8_t(ch[1])); }

// Row index + 1 of each GBK code (0: not a name character we describe).
const std::array<uint16_t, 65536> &rowIndex() {
    static const auto index = [] {
        auto t = std::make_unique<std::array<uint16_t, 65536>>();
        t->fill(0);
        for (size_t i = 0; i < std::size(kPairingRows); ++i)
            (*t)[codeOf(kPairingRows[i].character)] = uint16_t(i + 1);
        return t;
    }();
    return *index;
}

const PairingRow *rowOf(std::string_view ch) {
    if (ch.size() != 2)
        return nullptr;
    const uint16_t i = rowIndex()[codeOf(ch)];
    return i ? &kPairingRows[i - 1] : nullptr;
}

// Index of a listed pair in a table of sorted four-byte keys, or -1.
long findPair(std::string_view table, std::string_view pair) {
    size_t lo = 0, hi = table.size() / 4;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = std::memcmp(table.data() + mid * 4, pair.data(), 4);
        if (c == 0)
            return long(mid);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

const BadPair *badPair(std::string_view pair) {
    const auto *end = std::end(kBadPairs);
    const auto *it = std::lower_bound(std::begin(kBadPairs), end, pair,
                                      [](const BadPair &b, std::string_view p) { return std::string_view(b.pair) < p; });
    return it != end && std::string_view(it->pair) == pair ? it : nullptr;
}

std::string quoted(std::string_view ch) { return "“" + std::string(ch) + "”"; }

// Whether two neighbouring characters make a name that a parent would say with a straight face
// (the order of the checks is the order of the reasons a user is given).
bool judgeTwo(std::string_view a, std::string_view b, PairingSex sex, std::string *reason) {
    const std::string pair = std::string(a) + std::string(b);
    // The reason is only formed when asked for: a run's filter judges every attempt.
    auto fail = [&](auto text) {
        if (reason)
            *reason = text();
        return false;
    };
    if (const BadPair *bad = badPair(pair))
        return fail([&] { return std::string(bad->reason); });
    if (const long i = findPair({kGoodPairs, sizeof kGoodPairs - 1}, pair); i >= 0) {
        const char listed = kGoodPairSexes[i];
        if ((sex == PairingSex::Male && listed == 'F') || (sex == PairingSex::Female && listed == 'M'))
            return fail([&] { return quoted(pair) + (listed == 'F' ? "是女孩的名字" : "是男孩的名字"); });
        if (reason)
            *reason = *kGoodPairGlosses[i] ? std::string("常见的名字搭配，") + kGoodPairGlosses[i]
                                           : std::string("常见的名字搭配");
        return true;
    }
    const PairingRow *x = rowOf(a), *y = rowOf(b);
    if (a == b)
        return fail([] { return std::string("叠字名多作小名，少作正式的名字"); });
    if (x && x->place == 'S')
        return fail([&] { return quoted(a) + "一般不作名字的第一个字"; });
    if (y && y->place == 'F')
        return fail([&] { return quoted(b) + "一般不作名字的第二个字"; });
    if (!x || !y)
        return fail([&] { return quoted(!x ? a : b) + "很少用于名字，搭配没有依据"; });
    if (x->theme == y->theme && kSameKindTexts[x->theme])
        return fail([&] { return std::string(kSameKindTexts[x->theme]) + "，并在一起不成意思"; });
    if (x->kind == 'O' && y->kind == 'O')
        return fail([&] { return quoted(a) + quoted(b) + "都是具体的物，合起来没有意思"; });
    if (x->kind == 'X' && y->kind == 'X')
        return fail([&] { return quoted(a) + quoted(b) + "都是虚字，合起来没有意思"; });
    if (x->grade == 'L' || y->grade == 'L') {
        const bool first = x->grade == 'L';
        return fail([&] {
            return quoted(first ? a : b) + "要有固定的搭配才成名，和" + quoted(first ? b : a) + "合不成意思";
        });
    }
    // Read as parents read them, two characters that pass every rule above still make a name only
    // about one time in four, and pairs with the freest characters (档 通) about one time in three:
    // beyond the reviewed list, a pair is not vouched for.
    return fail([&] { return quoted(a) + quoted(b) + "不是名字里常见的搭配，合起来意思不明"; });
}

bool judge(std::string_view givenName, PairingSex sex, std::string *reason) {
    std::string name;
    for (char c : givenName)
        if (c != ' ')
            name += c;
    if (name.empty() || name.size() % 2 != 0 || name.size() > 6)
        return true;
    for (size_t i = 0; i < name.size(); i += 2)
        if (uint8_t(name[i]) < 0x81)
            return true;
    if (name.size() == 2) {
        const PairingRow *row = rowOf(name);
        if (row && row->single) {
            if (reason)
                *reason = "单字名" + quoted(name) + "可以独立成名";
            return true;
        }
        if (reason)
            *reason = quoted(name) + (row ? "单独作名字意思不完整" : "很少用于名字");
        return false;
    }
    for (size_t i = 0; i + 2 < name.size(); i += 2)
        if (!judgeTwo(std::string_view(name).substr(i, 2), std::string_view(name).substr(i + 2, 2), sex, reason))
            return false;
    return true;
}

} // namespace

Pairing judgePairing(std::string_view givenName, PairingSex sex) {
    Pairing p;
    p.smooth = judge(givenName, sex, &p.reason);
    return p;
}

bool pairsWell(std::string_view givenName, PairingSex sex) { return judge(givenName, sex, nullptr); }

std::string_view pairingName(bool smooth) { return smooth ? "通顺" : "生硬"; }

std::string pairingText(const Pairing &pairing) {
    std::string s(pairingName(pairing.smooth));
    if (!pairing.reason.empty())
        s += "：" + pairing.reason;
    return s;
}

} // namespace divuza::quality
