#include "numerology/grids.h"

#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/luck.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace divuza::numerology {
namespace {

struct ThreeTalentClassRow {
    const char *title;
    const char *cls;
};
#include "numerology/three_talent.inc"

const char *const kGridElements[] = {"木", "火", "土", "金", "水"};

/// 0 木 1 火 2 土 3 金 4 水, -1 none: the element of a grid number by its last digit.
int gridElementCode(int number) {
    if (number >= 11) {
        number %= 10;
        if (number == 0)
            number = 10;
    }
    if (number < 1 || number > 10)
        return -1;
    return (number - 1) / 2;
}

int gridElementCode(const std::optional<int> &number) {
    return number ? gridElementCode(*number) : -1;
}

/// Class codes of the 125 configurations by element codes: 0 吉, 1 平, 2 凶, -1 unknown.
struct ClassTable {
    std::array<int8_t, 125> code{};
    std::vector<std::pair<std::string, std::string>> rows;
};

int elementCodeOf(std::string_view twoBytes) {
    for (int i = 0; i < 5; ++i)
        if (twoBytes == kGridElements[i])
            return i;
    return -1;
}

const ClassTable &classTable() {
    static const ClassTable table = [] {
        ClassTable t;
        t.code.fill(-1);
        for (const ThreeTalentClassRow &row : kThreeTalentClasses) {
            const std::string_view title(row.title), cls(row.cls);
            t.rows.emplace_back(title, cls);
            const int a = elementCodeOf(title.substr(0, 2)), b = elementCodeOf(title.substr(2, 2)),
                      c = elementCodeOf(title.substr(4, 2));
            if (title.size() == 6 && a >= 0 && b >= 0 && c >= 0)
                t.code[(a * 5 + b) * 5 + c] = static_cast<int8_t>(cls == "吉"   ? 0
                                                                  : cls == "平" ? 1
                                                                  : cls == "凶" ? 2
                                                                                : -1);
        }
        return t;
    }();
    return table;
}

std::string withoutSpaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ')
            out += c;
    return out;
}

int K(const std::string &s, size_t pos) {
    return pos + 2 <= s.size() ? kangxiStrokes(std::string_view(s).substr(pos, 2)) : 0;
}

// Penalties by luck code 0 大吉, 1 吉, 2 半吉, 3 凶, 4 大凶; rows 人格, 地格, 外格, 总格.
constexpr int kGridPenalty[4][5] = {{0, 0, 1, 6, 9}, {0, 0, 1, 5, 9}, {0, 0, 1, 3, 7}, {0, 0, 1, 11, 13}};
constexpr int kThreeTalentPenalty[3] = {0, 2, 8};

int penalty(int grid, const std::optional<int> &number) {
    const int code = number ? gridLuckCode(*number) : -1;
    return code < 0 ? 0 : kGridPenalty[grid - 1][code];
}

std::mutex cacheMutex;
std::map<std::string, ThreeTalentRow> *threeTalentCache = nullptr;

} // namespace

FiveGrids computeFiveGrids(std::string_view fullName, std::string_view surname) {
    const std::string n = withoutSpaces(fullName), s = withoutSpaces(surname);
    FiveGrids g;
    const bool single = s.size() == 2;
    if (n.size() == 4) {
        const int k1 = K(n, 0), k2 = K(n, 2);
        g.tian = k1 + 1;
        g.ren = k1 + k2;
        g.di = k2 + 1;
        g.wai = 2;
        g.zong = k1 + k2;
    } else if (n.size() == 6 || n.size() == 8) {
        const int k1 = K(n, 0), k2 = K(n, 2), k3 = K(n, 4), k4 = n.size() == 8 ? K(n, 6) : 0;
        g.zong = k1 + k2 + k3 + k4;
        if (single) {
            const int ks = K(s, 0);
            g.tian = ks + 1;
            g.ren = ks + k2;
            g.di = k2 + k3 + k4;
            g.wai = *g.zong - *g.ren + 1;
        } else {
            const int sl = s.size() >= 2 ? K(s, s.size() - 2) : 0;
            g.tian = K(s, 0) + K(s, 2);
            g.ren = sl + k3;
            if (n.size() == 6) {
                g.di = k3 + 1;
                g.wai = *g.zong - *g.ren + 1;
            } else {
                g.di = k3 + k4;
                g.wai = *g.zong - *g.ren;
            }
        }
    }
    return g;
}

std::string fiveGridText(const FiveGrids &g) {
    auto item = [](const std::optional<int> &v) { return v ? std::to_string(*v) : std::string(); };
    return item(g.tian) + ',' + item(g.ren) + ',' + item(g.di) + ',' + item(g.wai) + ',' + item(g.zong);
}

std::string gridElement(int number) {
    const int code = gridElementCode(number);
    return code < 0 ? std::string() : kGridElements[code];
}

std::string gridElement(std::optional<int> number) {
    return number ? gridElement(*number) : std::string();
}

std::string threeTalentOf(const FiveGrids &g) {
    return gridElement(g.tian) + gridElement(g.ren) + gridElement(g.di);
}

std::string threeTalentClass(std::string_view configuration) {
    for (const auto &[title, cls] : classTable().rows)
        if (title == configuration)
            return cls;
    return {};
}

const std::vector<std::pair<std::string, std::string>> &threeTalentClasses() {
    return classTable().rows;
}

int gridPenalty(int grid, std::string_view luckClass) {
    static const char *const names[] = {"大吉", "吉", "半吉", "凶", "大凶"};
    if (grid < 1 || grid > 4)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (luckClass == names[i])
            return kGridPenalty[grid - 1][i];
    return 0;
}

int threeTalentPenalty(std::string_view cls) {
    return cls == "吉" ? 0 : cls == "平" ? 2 : cls == "凶" ? 8 : 0;
}

std::optional<int> nameScoreValue(std::string_view fullName, std::string_view surname) {
    const FiveGrids g = computeFiveGrids(fullName, surname);
    if (g.empty())
        return std::nullopt;
    int score = 100 - penalty(1, g.ren) - penalty(2, g.di) - penalty(3, g.wai) - penalty(4, g.zong);
    const int a = gridElementCode(g.tian), b = gridElementCode(g.ren), c = gridElementCode(g.di);
    if (a >= 0 && b >= 0 && c >= 0) {
        const int cls = classTable().code[(a * 5 + b) * 5 + c];
        if (cls >= 0)
            score -= kThreeTalentPenalty[cls];
    }
    return score;
}

std::string scoreDeductions(std::string_view fullName, std::string_view surname) {
    const FiveGrids g = computeFiveGrids(fullName, surname);
    if (g.empty())
        return {};
    static const char *const luckNames[] = {"大吉", "吉", "半吉", "凶", "大凶"};
    auto item = [](const std::string &what, const std::string &cls, int cut) {
        return what + " " + cls + " " + (cut ? "-" + std::to_string(cut) : std::string("0"));
    };
    auto grid = [&](const char *title, int index, const std::optional<int> &number) {
        const int code = number ? gridLuckCode(*number) : -1;
        return item(std::string(title) + " " + (number ? std::to_string(*number) : std::string("?")),
                    code < 0 ? std::string("?") : luckNames[code], penalty(index, number));
    };
    std::string s = grid("人格", 1, g.ren) + "；" + grid("地格", 2, g.di) + "；" + grid("总格", 4, g.zong) + "；" +
                    grid("外格", 3, g.wai);
    // A two-character name's outer grid is 2 whatever its strokes.
    if (withoutSpaces(fullName).size() == 4)
        s += "（单字名的外格固定为2）";
    const std::string config = threeTalentOf(g);
    const std::string cls = threeTalentClass(config);
    s += "；" + item("三才 " + config, cls.empty() ? std::string("?") : cls, threeTalentPenalty(cls));
    return s;
}

std::string nameScore(std::string_view fullName, std::string_view surname) {
    const auto v = nameScoreValue(fullName, surname);
    return v ? std::to_string(*v) : std::string();
}

ThreeTalentRow lookupThreeTalent(db::Database &db, std::string_view configuration) {
    std::lock_guard lock(cacheMutex);
    if (!threeTalentCache)
        threeTalentCache = new std::map<std::string, ThreeTalentRow>;
    const std::string key(configuration);
    if (const auto it = threeTalentCache->find(key); it != threeTalentCache->end())
        return it->second;
    // One row a configuration, read when first asked for (a single score reads one of the 125).
    const auto r = db.queryOne("SELECT * FROM \"SC\" WHERE \"title\" = ? ORDER BY rowid LIMIT 1", {key});
    if (!r && db.lastStatementFailed())
        return {}; // database error: ask again next time
    ThreeTalentRow row;
    if (r && r->size() >= 11)
        row = ThreeTalentRow{r->text(0), r->text(1), r->text(2), r->text(3), r->text(4), r->text(5),
                             r->text(6), r->text(7), r->text(8), r->text(9), r->text(10)};
    return threeTalentCache->emplace(key, std::move(row)).first->second;
}

void clearThreeTalentCache() {
    std::lock_guard lock(cacheMutex);
    delete threeTalentCache;
    threeTalentCache = nullptr;
}

} // namespace divuza::numerology
