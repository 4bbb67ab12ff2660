#pragma once
// The name score report of one full name: the full page "mzpf.htm", the condensed page
// "mzpfjj.htm" and the surname-origin page "xsqy.htm", GBK with charset gb2312. The pages are
// built from the numerology, the rows of "N81" and "SC" and the surname-origin text.
#include "numerology/grids.h"
#include "profile/name_profile.h"
#include "quality/name_quality.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::numerology {

/// One row of table "N81" (GBK; all empty when the number has no row). `jx` has its <BR> tags removed.
struct NumberReading {
    std::string yy, jx, as, content;
};

/// The "N81" row of a grid number.
NumberReading lookupNumberReading(db::Database &db, int number);

/// One character row of the report's table.
struct CharacterRow {
    std::string character, traditional, pinyin; ///< pinyin keeps its trailing space
    int kangxi = 0;
    std::string element;
};

/// Everything a report shows, gathered once.
struct ScoreReportData {
    bool pagesWritten = true; ///< false when a page could not be written (full disk, no permission)
    std::string fullName, surname;
    std::optional<int> score;
    FiveGrids grids;
    std::vector<CharacterRow> characters;
    std::string configuration; ///< three-talent configuration, e.g. 木火土 (empty without grids)
    ThreeTalentRow threeTalent;
    NumberReading tian, ren, di, wai, zong;
    std::string surnameOrigin;    ///< HTML fragment
    quality::NameQuality quality; ///< tone pattern, homophones, rare and unsuitable characters
    std::string deductions;       ///< scoreDeductions: why the score is what it is
    profile::NameProfile profile; ///< meanings, sex lean, popularity, verse source
};

/// The verdict sentence of a score's band; a score of exactly 90, 80, 70 or 60 takes the higher band.
std::string verdictOf(int score);

/// Gathers the report of a full name (spaces removed). Empty when the name is shorter than four
/// bytes (two characters). Without a database the table texts stay empty.
std::optional<ScoreReportData> collectScoreReport(db::Database *db, std::string_view fullName, std::string_view surname,
                                                  std::string surnameOrigin);

/// The pages' texts.
std::string fullReportHtml(const ScoreReportData &data);
std::string condensedReportHtml(const ScoreReportData &data);

/// File names of the pages inside the data folder.
inline constexpr const char *kFullReportFile = "mzpf.htm";
inline constexpr const char *kCondensedReportFile = "mzpfjj.htm";
inline constexpr const char *kSurnameOriginFile = "xsqy.htm";

/// Collects the report and writes the full, condensed and surname-origin pages into `folder`
/// (each overwritten). Empty when the name is too short (nothing is written).
std::optional<ScoreReportData> buildScoreReport(db::Database *db, const std::filesystem::path &folder,
                                                std::string_view fullName, std::string_view surname,
                                                std::string surnameOrigin);

} // namespace divuza::numerology
