#pragma once
// The birth chart: five-element tallies of the four pillars weighed by the season of the birth
// month, the strength of the day master and the favourable elements, and the coloured report
// of the birth-chart page. Pure functions; texts are GBK.
#include "calendar/chinese_calendar.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::calendar {

/// Five elements in the order the report lists them: metal, wood, water, fire, earth.
enum Element { Metal = 0, Wood = 1, Water = 2, Fire = 3, Earth = 4, NoElement = -1 };
std::string elementName(int element); ///< GBK, empty for NoElement
int elementOfStem(int stem);          ///< stem 1..10
int elementOfBranch(int branch);      ///< branch 1..12

/// The ten texts of a chart, in this order. Empty when the moment is outside the calendar.
struct BirthChart {
    std::string dayMasterElement;
    std::string sameKindElements;
    std::string sameKindScore;
    std::string otherKindElements;
    std::string otherKindScore;
    std::string strengthDifference;
    std::string strengthVerdict;
    std::string favourableElements;
    std::string sameKindLine;
    std::string otherKindLine;
};

/// The chart with what it was worked out from. Tallies are exact, in thousandths (every
/// factor has at most three decimals), so sums and comparisons carry no rounding error.
struct BirthAnalysis {
    FourPillars pillars;
    int tally[5] = {0, 0, 0, 0, 0}; ///< by Element, thousandths
    int dayMaster = NoElement;
    int sameKindScore = 0;          ///< thousandths
    int otherKindScore = 0;
    int difference = 0;             ///< sameKindScore - otherKindScore
    BirthChart chart;
};

BirthAnalysis analyseBirth(const DateTime &moment);
BirthChart analyseBirthChart(const DateTime &moment);

/// A number of thousandths as the chart prints it: 1938 -> "1.938", 500 -> "0.5", 2000 -> "2".
std::string formatThousandths(long v);

/// The birth moment from the texts of the year, month, day and hour boxes: the text
/// year-month-day hour:00:00 with every space removed, read as a date-time. Nothing when it
/// does not read as a valid date and hour.
std::optional<DateTime> birthMomentFromTexts(const std::string &year, const std::string &month,
                                             const std::string &day, const std::string &hour);

/// Why the birth boxes' texts give no chart (GBK): no such day, a day outside the calendar's span,
/// or texts that do not read as a date and hour; empty when they give a chart.
std::string birthDateRefusal(const std::string &year, const std::string &month, const std::string &day,
                             const std::string &hour);

/// The favourable elements for the birth boxes' texts, spaces removed: the value of the
/// program-wide current favourable element. Empty when the texts give no valid moment.
std::string favourableFromBirthTexts(const std::string &year, const std::string &month, const std::string &day,
                                     const std::string &hour);

enum class ChartColour { Blue, Red, Orange };
/// One piece of the birth-chart report: font song-ti at `size` points, in `colour`.
struct ChartPiece {
    std::string text;
    bool newLine = false; ///< a line break comes before the piece
    int size = 12;
    ChartColour colour = ChartColour::Blue;
};

/// The report for the birth boxes' texts (two-digit texts such as "08"). With
/// `lunarNextDayAt23` an hour of "23" shows the next day's lunar date; the pillars never change.
/// Texts refused by birthDateRefusal give one red piece with its message.
std::vector<ChartPiece> buildChartPieces(const std::string &year, const std::string &month,
                                         const std::string &day, const std::string &hour, bool lunarNextDayAt23);

} // namespace divuza::calendar
