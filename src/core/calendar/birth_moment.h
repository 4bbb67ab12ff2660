#pragma once
// The birth moment as parents know it: the clock time written down, the summer time that
// mainland China kept in 1986-1991, true solar time at the birthplace, and the warnings for a
// moment so near a boundary that a pillar may be wrong. Pure functions; texts are GBK.
#include "calendar/chinese_calendar.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::calendar {

struct MomentOptions {
    bool summerTime = true;          ///< take the hour off a clock time inside the 1986-1991 periods
    std::optional<double> longitude; ///< degrees east of the birthplace: true solar time
    bool hourKnown = true;           ///< false: the hour is unknown, three pillars only
};

/// Every step from the clock time to the moment the pillars use.
struct BirthMoment {
    DateTime clock; ///< as entered
    bool hourKnown = true;
    bool summerTime = false; ///< an hour was taken off
    DateTime beijing;        ///< standard Beijing time (UTC+8)
    bool trueSolar = false;
    double longitude = 120;
    double meanOffsetMinutes = 0; ///< local mean time minus Beijing time
    double equationMinutes = 0;   ///< equation of time of the day (apparent minus mean)
    DateTime localMean;
    DateTime trueSolarTime;
    DateTime used; ///< the moment the pillars use (noon of the date when the hour is unknown)
};

/// True when a clock time lies in one of the 1986-1991 summer-time periods (the clock one hour
/// ahead of standard time). The hour skipped at the start counts as standard time, the hour
/// repeated at the end as summer time.
bool inSummerTime(const DateTime &clock);

/// The equation of time in minutes (apparent minus mean solar time) at a Beijing moment.
double equationOfTime(const DateTime &beijing);

BirthMoment resolveBirthMoment(const DateTime &clock, const MomentOptions &options);

/// The moment moved by a number of seconds (across days, months and years).
DateTime addSeconds(const DateTime &t, long seconds);
/// b - a in seconds.
long secondsBetween(const DateTime &a, const DateTime &b);

/// "YYYY-MM-DD HH:MM" (with ":SS" when `seconds`), or "YYYY-MM-DD" when `withTime` is false.
std::string momentText(const DateTime &t, bool withTime = true, bool seconds = false);

/// Warnings for a moment within 15 minutes of a solar term that changes the month (or year)
/// pillar, or within 5 minutes of a two-hour boundary; each says which pillars would change
/// and to what. With the hour unknown: the term that falls on the birth date, if any.
std::vector<std::string> boundaryWarnings(const BirthMoment &m);

/// The notes the chart shows about the moment (summer time, both moments, unknown hour, the
/// 23 o'clock convention), one line each, followed by the boundary warnings.
struct MomentNotes {
    std::string summerTime;  ///< empty when no hour was taken off
    std::string moments;     ///< the moment used, and true solar time when asked for
    std::string unknownHour; ///< empty when the hour is known
    std::string lateHour;    ///< the 23 o'clock convention used
    std::vector<std::string> warnings;
};
MomentNotes momentNotes(const BirthMoment &m, bool lunarNextDayAt23);

} // namespace divuza::calendar
