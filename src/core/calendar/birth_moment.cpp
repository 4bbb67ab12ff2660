#include "calendar/birth_moment.h"
#include "calendar/lunar_clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace divuza::calendar {
namespace {

struct SummerPeriod {
    int year, startMonth, startDay, startHour, endMonth, endDay, endHour;
};
const SummerPeriod kSummerPeriods[] = {
#include "../../../assets/calendar/summer_time.inc"
};

constexpr double kPi = 3.14159265358979323846;
constexpr long kTermMargin = 15 * 60;
constexpr long kHourMargin = 5 * 60;

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string hhmm(const DateTime &t) {
    return two(t.hour) + ":" + two(t.minute);
}

std::string signedMinutes(double m) {
    char b[32];
    std::snprintf(b, sizeof b, "%+.1f", m);
    return b;
}

// "仅3分钟" / "不到1分钟" for a distance in seconds.
std::string distanceText(long s) {
    const long minutes = (std::labs(s) + 30) / 60;
    return minutes == 0 ? std::string("不到1分钟") : "仅" + std::to_string(minutes) + "分钟";
}

// The pillars that differ on the other side of a boundary: "年柱为甲午（现为乙未）、月柱为…".
std::string changedPillars(const FourPillars &now, const FourPillars &other, bool withHour) {
    const struct {
        const char *label;
        const std::string &a, &b;
    } rows[] = {{"年柱", now.yearName, other.yearName},
                {"月柱", now.monthName, other.monthName},
                {"日柱", now.dayName, other.dayName},
                {"时柱", now.hourName, other.hourName}};
    std::string out;
    for (int i = 0; i < (withHour ? 4 : 3); ++i) {
        if (rows[i].a == rows[i].b)
            continue;
        out += (out.empty() ? "" : "、") + std::string(rows[i].label) + "为" + rows[i].b + "（现为" + rows[i].a + "）";
    }
    return out;
}

// The year and month pillars of one side of a term where they differ from the other side.
std::string sidePillars(const FourPillars &side, const FourPillars &other) {
    std::string out;
    if (side.yearName != other.yearName)
        out += "年柱为" + side.yearName + "、";
    return out + "月柱为" + side.monthName;
}

// Public number (1 = lichun .. 24 = dahan) of a calendar-order term (1 = xiaohan).
int publicTerm(int calendarTerm) {
    return calendarTerm >= 3 ? calendarTerm - 2 : calendarTerm + 22;
}

} // namespace

bool inSummerTime(const DateTime &clock) {
    for (const SummerPeriod &p : kSummerPeriods) {
        if (p.year != clock.year)
            continue;
        // Clock times read one hour ahead: the period runs from start+1h to end+1h on the clock.
        const long long c = secondsOf(clock);
        const long long from = secondsOf(DateTime{p.year, p.startMonth, p.startDay, p.startHour, 0, 0}) + 3600;
        const long long to = secondsOf(DateTime{p.year, p.endMonth, p.endDay, p.endHour, 0, 0}) + 3600;
        return c >= from && c < to;
    }
    return false;
}

// Smart's series as given by Meeus, Astronomical Algorithms, ch. 28 (eq. 28.3): within seconds.
double equationOfTime(const DateTime &beijing) {
    const double days = daysSince1901(beijing.year, beijing.month, beijing.day) +
                        (beijing.hour - 8 + beijing.minute / 60.0 + beijing.second / 3600.0) / 24;
    const double T = (days + 2415385.5 - 2451545.0) / 36525; // Julian centuries from J2000.0
    const double rad = kPi / 180;
    const double L0 = std::fmod(280.46646 + 36000.76983 * T + 0.0003032 * T * T, 360) * rad;
    const double M = (357.52911 + 35999.05029 * T - 0.0001537 * T * T) * rad;
    const double e = 0.016708634 - 0.000042037 * T - 0.0000001267 * T * T;
    const double eps = (23.439291 - 0.0130042 * T) * rad;
    const double y = std::tan(eps / 2) * std::tan(eps / 2);
    const double E = y * std::sin(2 * L0) - 2 * e * std::sin(M) + 4 * e * y * std::sin(M) * std::cos(2 * L0) -
                     0.5 * y * y * std::sin(4 * L0) - 1.25 * e * e * std::sin(2 * M);
    return E / rad * 4; // 4 minutes of time per degree
}

DateTime addSeconds(const DateTime &t, long seconds) {
    return momentOfSeconds(secondsOf(t) + seconds);
}

long secondsBetween(const DateTime &a, const DateTime &b) {
    return static_cast<long>(secondsOf(b) - secondsOf(a));
}

std::string momentText(const DateTime &t, bool withTime, bool seconds) {
    char b[48];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", t.year, t.month, t.day);
    std::string out = b;
    if (withTime)
        out += " " + hhmm(t) + (seconds ? ":" + two(t.second) : std::string());
    return out;
}

BirthMoment resolveBirthMoment(const DateTime &clock, const MomentOptions &o) {
    BirthMoment m;
    m.clock = clock;
    m.hourKnown = o.hourKnown;
    if (!o.hourKnown) {
        m.clock.hour = m.clock.minute = m.clock.second = 0;
        m.beijing = m.used = DateTime{clock.year, clock.month, clock.day, 12, 0, 0};
        return m;
    }
    m.summerTime = o.summerTime && inSummerTime(clock);
    m.beijing = m.summerTime ? addSeconds(clock, -3600) : clock;
    m.used = m.beijing;
    if (o.longitude) {
        m.trueSolar = true;
        m.longitude = *o.longitude;
        m.meanOffsetMinutes = (m.longitude - 120) * 4;
        m.equationMinutes = equationOfTime(m.beijing);
        m.localMean = addSeconds(m.beijing, std::lround(m.meanOffsetMinutes * 60));
        m.trueSolarTime = addSeconds(m.beijing, std::lround((m.meanOffsetMinutes + m.equationMinutes) * 60));
        m.used = m.trueSolarTime;
    }
    return m;
}

std::vector<std::string> boundaryWarnings(const BirthMoment &m) {
    std::vector<std::string> out;
    const DateTime &t = m.used;
    const FourPillars now = fourPillarsOf(t);
    if (now.day == 0)
        return out;
    // Terms that begin a month (xiaohan, lichun, jingzhe ...): the odd numbers in calendar order.
    for (int year = t.year - 1; year <= t.year + 1; ++year)
        for (int n = 1; n <= 24; n += 2) {
            const DateTime term = termMomentByCalendarOrder(year, n);
            if (term.year < 1000)
                continue;
            const long d = secondsBetween(term, t);
            const bool sameDay = term.year == t.year && term.month == t.month && term.day == t.day;
            if (m.hourKnown ? std::labs(d) > kTermMargin : !sameDay)
                continue;
            const std::string name = solarTermName(publicTerm(n));
            const FourPillars before = fourPillarsOf(addSeconds(term, -1)), after = fourPillarsOf(term);
            if (!m.hourKnown) {
                out.push_back("出生当天" + hhmm(term) + "交" + name + "，时辰不详：出生若早于此刻，" +
                              sidePillars(before, after) + "；若晚于此刻，" + sidePillars(after, before));
                continue;
            }
            const bool isAfter = d >= 0;
            out.push_back("距" + name + distanceText(d) + "（" + name + "交节于" + momentText(term) + "），出生时间若" +
                          (isAfter ? "早于" : "晚于") + "此刻，则" +
                          changedPillars(now, isAfter ? before : after, true));
        }
    if (!m.hourKnown)
        return out;
    // Two-hour boundaries fall on the odd hours; 23:00 also begins the next day's pillar.
    const long s = t.hour * 3600L + t.minute * 60L + t.second;
    for (long b = -3600; b <= 25 * 3600; b += 7200) {
        const long d = s - b;
        if (std::labs(d) > kHourMargin)
            continue;
        const DateTime edge = addSeconds(DateTime{t.year, t.month, t.day, 0, 0, 0}, b);
        const bool isAfter = d >= 0;
        const FourPillars other = fourPillarsOf(addSeconds(edge, isAfter ? -1 : 0));
        out.push_back("距" + hhmm(edge) + "时辰交界" + distanceText(d) + "，出生时间若" + (isAfter ? "早于" : "晚于") +
                      "此刻，则" + changedPillars(now, other, true));
    }
    return out;
}

MomentNotes momentNotes(const BirthMoment &m, bool lunarNextDayAt23) {
    MomentNotes n;
    if (m.summerTime)
        n.summerTime = "出生时间处于夏令时，已按北京时间减去1小时";
    if (!m.hourKnown) {
        n.unknownHour = "时辰不详：只排年、月、日三柱，五行统计与喜用神均不计时柱";
    } else {
        n.moments = "排盘时刻:";
        if (m.summerTime)
            n.moments += "钟表时间 " + momentText(m.clock) + "，";
        n.moments += "北京时间 " + momentText(m.beijing);
        if (m.trueSolar) {
            char lon[32];
            std::snprintf(lon, sizeof lon, "%.2f", m.longitude);
            std::string l = lon;
            while (l.back() == '0')
                l.pop_back();
            if (l.back() == '.')
                l.pop_back();
            n.moments += "，真太阳时 " + momentText(m.trueSolarTime) + "（东经" + l + "°：地方平太阳时 " +
                         hhmm(m.localMean) + "，均时差 " + signedMinutes(m.equationMinutes) + " 分钟）";
        }
        n.lateHour = std::string("23时处理：八字以23时为次日子时之始（23时后日柱取次日）；农历日期") +
                     (lunarNextDayAt23 ? "在23时后按次日计算" : "按公历当日计算");
    }
    n.warnings = boundaryWarnings(m);
    return n;
}

} // namespace divuza::calendar
