#pragma once
// Name numerology: the five grids of a full name, the element of a grid number, the
// three-talent configuration and its class, and the name score. Texts are GBK.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::numerology {

/// The five grid numbers of a name; all empty when the name length is not supported.
struct FiveGrids {
    std::optional<int> tian, ren, di, wai, zong; // 天格, 人格, 地格, 外格, 总格
    bool empty() const { return !tian; }
};

/// The grids of a full name (two to four characters) and its surname; spaces are removed first.
FiveGrids computeFiveGrids(std::string_view fullName, std::string_view surname);

/// "天,人,地,外,总" as decimal numbers (empty items for empty grids), e.g. 8,15,18,11,25.
std::string fiveGridText(const FiveGrids &grids);

/// The element of a grid number by its last digit (GBK 木 火 土 金 水); empty for 0.
std::string gridElement(int number);
std::string gridElement(std::optional<int> number);

/// The three-talent configuration: gridElement of 天格, 人格, 地格 concatenated (e.g. 金土金).
std::string threeTalentOf(const FiveGrids &grids);

/// The class of a configuration (吉, 平 or 凶), from the same table that fills "SC"; empty
/// for anything that is not one of the 125 configurations.
std::string threeTalentClass(std::string_view configuration);

/// The 125 configurations with their class, in the stored order of table "SC" (the table is
/// filled from this list).
const std::vector<std::pair<std::string, std::string>> &threeTalentClasses();

/// The name score 54..100; empty when the grids are empty (unsupported name length).
std::optional<int> nameScoreValue(std::string_view fullName, std::string_view surname);

/// Why the score is what it is: every deduction of nameScoreValue in order 人格, 地格, 总格, 外格,
/// 三才, e.g. "人格 15 大吉 0；…；外格 2 大凶 -7（单字名的外格固定为2）；三才 金土金 吉 0" (ASCII minus; the
/// edges show it as they can). Empty when there is no score.
std::string scoreDeductions(std::string_view fullName, std::string_view surname);

/// nameScoreValue as decimal text (empty text when there is no score).
std::string nameScore(std::string_view fullName, std::string_view surname);

/// Penalty of a class for the score: grid is 1 人格, 2 地格, 3 外格, 4 总格.
int gridPenalty(int grid, std::string_view luckClass);
int threeTalentPenalty(std::string_view threeTalentClass);

/// One row of table "SC" (all fields GBK; all empty when the configuration has no row).
struct ThreeTalentRow {
    std::string title, yy, jx, content, jcy, jx1, cgy, jx2, rjgx, jx3, xg;
};

/// The "SC" row of a configuration (empty when there is none), read from the database the first
/// time it is asked for and kept in a cache shared by all connections (the rows never change at
/// run time).
ThreeTalentRow lookupThreeTalent(db::Database &db, std::string_view configuration);

/// Forgets the cached "SC" rows (tests, or after the database file was replaced).
void clearThreeTalentCache();

} // namespace divuza::numerology
