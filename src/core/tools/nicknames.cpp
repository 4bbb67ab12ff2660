#include "tools/nicknames.h"

#include "numerology/characters.h"
#include "numerology/luck.h"
#include "quality/name_quality.h"
#include "text/gbk_text.h"
#include "tools/unsuitable_chars.h"

#include <algorithm>

namespace divuza::tools {
namespace {

std::string trimmedReading(std::string_view text) {
    std::string r = numerology::namePinyin(text, {});
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

// Fills 五行, 康熙笔画, 评价 and 吉凶 from the pieces' elements and counts.
void rate(NicknameRow &row, const std::vector<std::string_view> &pieces, std::string_view surname) {
    std::string elements, strokes;
    int sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int k = numerology::kangxiStrokes(pieces[i]);
        elements += (i ? " " : "") + numerology::elementOf(pieces[i]);
        strokes += (i ? "+" : "") + std::to_string(k);
        sum += k;
    }
    if (pieces.size() > 1)
        strokes += "=" + std::to_string(sum);
    const int total = sum + surnameKangxiStrokes(surname);
    row.elements = std::move(elements);
    row.strokes = std::move(strokes);
    row.verse = numberVerse(total);
    row.luck = numerology::gridLuck(total);
}

} // namespace

int surnameKangxiStrokes(std::string_view surname) {
    int sum = 0;
    for (const std::string &p : numerology::splitCharacters(text::withoutSpaces(surname)))
        sum += numerology::kangxiStrokes(p);
    return sum;
}

std::string drawNicknameCharacter(std::mt19937 &rng) {
    std::uniform_int_distribution<int> byte(0xB0, 0xDA);
    std::string x(2, '\0');
    do {
        x[0] = static_cast<char>(byte(rng));
        x[1] = static_cast<char>(byte(rng));
    } while (isUnsuitableCharacter(x));
    return x;
}

std::string drawNicknameCharacter(std::mt19937 &rng, NicknamePattern pattern, bool anyCharacter) {
    const std::string_view chars = nicknameCharacters();
    std::uniform_int_distribution<size_t> pick(0, chars.size() / 2 - 1);
    for (;;) {
        std::string x = anyCharacter ? drawNicknameCharacter(rng) : std::string(chars.substr(2 * pick(rng), 2));
        const std::string name = pattern == NicknamePattern::Double       ? x + x
                                 : pattern == NicknamePattern::XiaoPrefix ? "小" + x
                                                                          : x + "儿";
        if (!quality::readsAsBadWord(name))
            return x;
    }
}

NicknameRow nicknameRow(NicknamePattern pattern, std::string_view x, std::string_view surname, int number) {
    static const std::string xiao = "小", er = "儿";
    NicknameRow row;
    row.number = number;
    std::vector<std::string_view> pieces;
    switch (pattern) {
    case NicknamePattern::Double:
        row.nickname = std::string(x) + std::string(x);
        pieces = {x, x};
        break;
    case NicknamePattern::XiaoPrefix:
        row.nickname = xiao + std::string(x);
        pieces = {xiao, x};
        break;
    case NicknamePattern::ErSuffix:
        row.nickname = std::string(x) + " " + er;
        pieces = {x, er};
        break;
    }
    row.reading = trimmedReading(text::withoutSpaces(row.nickname));
    rate(row, pieces, surname);
    return row;
}

NicknameRow evaluateNickname(std::string_view text, std::string_view surname) {
    NicknameRow row;
    row.number = 1;
    row.nickname = std::string(text);
    row.reading = trimmedReading(text);
    const size_t n = text.size();
    if (n >= 1 && n <= 2)
        rate(row, {text}, surname);
    else if (n >= 3 && n <= 4)
        rate(row, {text.substr(0, 2), text.substr(n - 2)}, surname);
    else if (n >= 5 && n <= 6)
        rate(row, {text.substr(0, 2), text.substr(2, 2), text.substr(n - 2)}, surname);
    return row;
}

int nicknameLuckRank(const NicknameRow &row) {
    static const char *const ranks[] = {"大吉", "吉", "半吉", "凶", "大凶"};
    for (int i = 0; i < 5; ++i)
        if (row.luck == ranks[i])
            return i;
    return 5;
}

void sortNicknamesByLuck(std::vector<NicknameRow> &rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const NicknameRow &a, const NicknameRow &b) {
        return nicknameLuckRank(a) < nicknameLuckRank(b);
    });
}

std::string nicknameCopyText(const NicknameRow &row) {
    return row.nickname + "  " + row.reading + "  " + row.verse + "  " + row.luck;
}

} // namespace divuza::tools
