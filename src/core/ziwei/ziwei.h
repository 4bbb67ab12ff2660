#pragma once
// The Ziwei Dou Shu chart: its computation from a birth moment and the text chart drawn from it.
// All texts are GBK bytes.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace divuza::ziwei {

/// How many stars a chart places: 0 the 30-star chart … 3 the full 90-star chart.
enum ChartLevel : int { MinimalChart = 0, SimpleChart = 1, CommonChart = 2, FullChart = 3 };
/// What is added to the stars: 0 nothing, 1 the twelve stages and the void pair, 2 brightness of
/// the fourteen main stars, 3 brightness of the twelve helper stars too.
enum StarDetail : int { NoDetail = 0, WithStages = 1, MainBrightness = 2, HelperBrightness = 3 };

inline constexpr int kStarCount = 63;  ///< the catalogue; the last star is never placed
inline constexpr int kStarsShown = 10; ///< star labels the text chart shows per palace

struct ZiweiRequest {
    int year = 0, month = 0, day = 0; ///< Gregorian birth date
    int hour = 0;                     ///< 0..23
    int minute = 0;                   ///< 0..59, the clock's minute when the chart is asked for
    bool female = false;
    int chartLevel = FullChart;
    int starDetail = HelperBrightness;
};

/// The calendar facts a chart rests on: the lunar date of the civil date (with its leap flag) and
/// the four pillars (sixty-cycle indexes 1..60: year, month, day, hour) of the moment.
struct ZiweiCalendarFacts {
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    std::array<int, 4> pillars{};
};

struct ZiweiPalace {
    int stem = 0;                   ///< 1..10
    std::string name = "  ";        ///< 6 bytes
    std::string decade = "  ";      ///< 7 bytes once computed
    std::vector<std::string> stars; ///< labels in order of arrival; every one is kept
    std::string changsheng = "  ";  ///< 4 bytes when computed
    std::string boshi = "  ";
    std::string suiqian = "  ";
};

struct ZiweiStar {
    std::string label; ///< name, then the transformation and brightness pieces
    int position = 0;  ///< 0 = not placed, else a branch 1..12
};

struct ZiweiChart {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::array<int, 4> pillars{};
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    int yearStem = 0, yearBranch = 0, hourBranch = 0;
    bool female = false;
    int chartLevel = FullChart, starDetail = HelperBrightness;
    std::array<ZiweiPalace, 13> palaces; ///< [1..12] by branch; [0] unused
    int mingPalace = 0, shenPalace = 0;
    std::string bureauText;
    int bureauNumber = 0;
    std::string mingZhu, shenZhu;
    int zhengKong = 1, pangKong = 1;             ///< 子 and 子 unless computed
    std::array<ZiweiStar, kStarCount + 1> stars; ///< [1..63] in catalogue order
};

/// The chart of a request whose calendar facts are known. Facts outside their ranges
/// (months 1..12, days 1..30, indexes 1..60) are the caller's fault and are wrapped into range.
ZiweiChart computeZiweiChart(const ZiweiRequest &request, const ZiweiCalendarFacts &facts);

enum class ZiweiRefusal {
    None,
    InvalidRequest, ///< hour, minute, level or detail out of range
    ImpossibleDate, ///< no such Gregorian date (month 13, 2月30日)
    OutOfRange      ///< before 1900-01-31 or after 2100-12-31: the calendar has no lunar date
};

struct ZiweiResult {
    std::optional<ZiweiChart> chart;
    ZiweiRefusal refusal = ZiweiRefusal::None;
};

/// The message that tells the user why no chart was drawn (empty for None).
std::string refusalMessage(ZiweiRefusal refusal);

/// Checks the request, asks the Chinese calendar for the facts and computes the chart.
ZiweiResult computeZiweiChart(const ZiweiRequest &request);

/// The request with a clock time inside mainland China's 1986-1991 summer time turned into
/// standard Beijing time (one hour earlier; the date may move back a day). `note` (GBK) gets the
/// line that says so, or stays empty when nothing changed (other times, impossible dates).
ZiweiRequest withoutSummerTime(const ZiweiRequest &request, std::string *note = nullptr);

/// Checks the parts of a request that need no calendar (date exists and lies in range, hour,
/// minute, level, detail).
ZiweiRefusal checkZiweiRequest(const ZiweiRequest &request);

/// The text chart: 33 lines of 90 bytes, each ended by CR LF.
std::string renderZiweiChart(const ZiweiChart &chart);

/// Single characters: stems 1..10, branches 1..12 (empty text outside).
std::string stemText(int stem);
std::string branchText(int branch);
/// The catalogue name of star 1..63 (empty text outside).
std::string starName(int number);

} // namespace divuza::ziwei
