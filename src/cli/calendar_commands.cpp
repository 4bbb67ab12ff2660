// divuza-cli commands of the Chinese calendar and the birth chart: lunar, pillars, terms, solar, chart.
// Each reads its inputs from the arguments or, with "-", one input a line from standard input,
// and prints one tab-separated line per input (UTF-8). A bad input prints an error line to
// standard error; the others go on, and the exit code is 1.
#include "cli/commands.h"

#include "calendar/birth_chart.h"
#include "calendar/chinese_calendar.h"
#include "text/gbk.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace divuza::cli {
namespace {

namespace cal = divuza::calendar;


bool validDate(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1)
        return false;
    const cal::GregorianDate back = cal::dateFromDays1901(cal::daysSince1901(y, m, d));
    return back.year == y && back.month == m && back.day == d;
}

// "YYYY-MM-DD", optionally followed by " HH", " HH:MM" or " HH:MM:SS".
bool parseMoment(const std::string &s, cal::DateTime &t, bool needTime, bool allowTime) {
    t = cal::DateTime{};
    int n = 0;
    char tail = 0;
    const int got = std::sscanf(s.c_str(), "%d-%d-%d%n", &t.year, &t.month, &t.day, &n);
    if (got != 3 || !validDate(t.year, t.month, t.day))
        return false;
    std::string rest = s.substr(static_cast<size_t>(n));
    const auto first = rest.find_first_not_of(" \t");
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    if (rest.empty())
        return !needTime;
    if (!allowTime)
        return false;
    const int parts = std::sscanf(rest.c_str(), "%d:%d:%d%c", &t.hour, &t.minute, &t.second, &tail);
    if (parts < 1 || parts > 3)
        return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// The message for an input parseMoment refused: "no such day" when it names a day the calendar
// lacks (2015-02-30), else the format hint.
std::string refusedMoment(const std::string &in, const char *formatHint) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(in.c_str(), "%d-%d-%d", &y, &m, &d) == 3 &&
        cal::checkCalendarDate(y, m, d) == cal::DateCheck::Impossible)
        return utf8(cal::dateCheckMessage(cal::DateCheck::Impossible));
    return formatHint;
}

std::string dateText(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string momentText(const cal::DateTime &t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// Runs `one` for each input: the positional arguments, or the lines of standard input for "-".
int forEachInput(const Args &args, Context &ctx, const std::function<bool(const std::string &, std::string &)> &one) {
    std::vector<std::string> inputs;
    for (const auto &a : args)
        if (a.rfind("--", 0) != 0)
            inputs.push_back(a);
    if (inputs.empty())
        return 2;
    int rc = 0;
    auto handle = [&](const std::string &in) {
        std::string out;
        if (one(in, out)) {
            std::fputs(out.c_str(), ctx.out);
        } else {
            std::fprintf(ctx.err, "%s\t错误: %s\n", in.c_str(), out.c_str());
            rc = 1;
        }
    };
    if (inputs.size() == 1 && inputs[0] == "-") {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos)
                continue;
            handle(line);
        }
    } else {
        for (const auto &in : inputs)
            handle(in);
    }
    return rc;
}

int usageError(Context &ctx, const char *usage) {
    std::fprintf(ctx.err, "用法: divuza-cli %s\n", usage);
    return 2;
}

const char *const kLunarUsage = "lunar YYYY-MM-DD|-      公历日期转农历（1900-01-31 至 2100-12-31）";
const char *const kPillarsUsage = "pillars \"YYYY-MM-DD HH:MM:SS\"|-  八字四柱";
const char *const kTermsUsage = "terms 年 [末年]          二十四节气时刻（1880-2100，北京时间）";
const char *const kSolarUsage = "solar 农历年 月 日 [leap]|-  农历日期转公历（1900-2100）";
const char *const kChartUsage = "chart \"YYYY-MM-DD HH\"|- [--json]  生辰八字、五行与喜用神";

int cmdLunar(const Args &args, Context &ctx) {
    const int rc = forEachInput(args, ctx, [](const std::string &in, std::string &out) {
        cal::DateTime t;
        if (!parseMoment(in, t, false, false)) {
            out = refusedMoment(in, "日期格式应为 YYYY-MM-DD");
            return false;
        }
        cal::LunarDate l;
        if (!cal::solarToLunar(t.year, t.month, t.day, l)) {
            out = "超出农历范围（1900-01-31 至 2100-12-31）";
            return false;
        }
        out = dateText(t.year, t.month, t.day) + "\t" + std::to_string(l.year) + "\t" + std::to_string(l.month) +
              "\t" + std::to_string(l.day) + "\t" + (l.leap ? "1" : "0") + "\n";
        return true;
    });
    return rc == 2 ? usageError(ctx, kLunarUsage) : rc;
}

int cmdPillars(const Args &args, Context &ctx) {
    const int rc = forEachInput(args, ctx, [](const std::string &in, std::string &out) {
        cal::DateTime t;
        if (!parseMoment(in, t, false, true)) {
            out = refusedMoment(in, "时刻格式应为 \"YYYY-MM-DD HH:MM:SS\"");
            return false;
        }
        const cal::FourPillars p = cal::fourPillarsOf(t);
        if (p.day == 0) {
            out = "超出历法范围（1900-01-31 至 2100-12-31）";
            return false;
        }
        out = momentText(t) + "\t" + utf8(p.yearName) + "\t" + utf8(p.monthName) + "\t" + utf8(p.dayName) + "\t" +
              utf8(p.hourName) + "\n";
        return true;
    });
    return rc == 2 ? usageError(ctx, kPillarsUsage) : rc;
}

int cmdTerms(const Args &args, Context &ctx) {
    if (args.empty() || args.size() > 2)
        return usageError(ctx, kTermsUsage);
    int first = 0, last = 0;
    char tail = 0;
    if (std::sscanf(args[0].c_str(), "%d%c", &first, &tail) != 1 ||
        (args.size() == 2 && std::sscanf(args[1].c_str(), "%d%c", &last, &tail) != 1))
        return usageError(ctx, kTermsUsage);
    if (args.size() == 1)
        last = first;
    if (first < cal::kFirstTermYear || last > cal::kLastTermYear || first > last) {
        std::fprintf(ctx.err, "年份应在 %d 至 %d 之间\n", cal::kFirstTermYear, cal::kLastTermYear);
        return 1;
    }
    for (int y = first; y <= last; ++y)
        for (int n = 1; n <= 24; ++n)
            std::fprintf(ctx.out, "%d\t%d\t%s\t%s\n", y, n, utf8(cal::solarTermName(n)).c_str(),
                         momentText(cal::solarTermMoment(y, n)).c_str());
    return 0;
}

bool solarOne(const std::string &in, std::string &out) {
    std::istringstream s(in);
    std::string ys, ms, ds, flag, extra;
    s >> ys >> ms >> ds >> flag >> extra;
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(ys.c_str(), "%d%c", &y, &tail) != 1 || std::sscanf(ms.c_str(), "%d%c", &m, &tail) != 1 ||
        std::sscanf(ds.c_str(), "%d%c", &d, &tail) != 1 || !extra.empty() ||
        !(flag.empty() || flag == "leap" || flag == "1" || flag == "0")) {
        out = "输入应为 农历年 月 日 [leap]";
        return false;
    }
    const bool leap = flag == "leap" || flag == "1";
    cal::GregorianDate g;
    if (!cal::lunarToSolar(cal::LunarDate{y, m, d, leap}, g)) {
        out = "无此农历日期（年份 1900-2100，日不超过当月天数）";
        return false;
    }
    out = std::to_string(y) + "\t" + std::to_string(m) + "\t" + std::to_string(d) + "\t" +
          (leap && cal::leapMonthOf(y) == m ? "1" : "0") + "\t" + dateText(g.year, g.month, g.day) + "\n";
    return true;
}

int cmdSolar(const Args &args, Context &ctx) {
    if (args.size() == 1 && args[0] == "-")
        return forEachInput(args, ctx, solarOne);
    if (args.size() < 3 || args.size() > 4)
        return usageError(ctx, kSolarUsage);
    std::string joined;
    for (const auto &a : args)
        joined += a + " ";
    std::string out;
    if (!solarOne(joined, out)) {
        std::fprintf(ctx.err, "%s\t错误: %s\n", joined.c_str(), out.c_str());
        return 1;
    }
    std::fputs(out.c_str(), ctx.out);
    return 0;
}


int cmdChart(const Args &args, Context &ctx) {
    const bool json = hasFlag(args, "--json");
    bool stdinMode = false;
    for (const auto &a : args)
        stdinMode = stdinMode || a == "-";
    const int rc = forEachInput(args, ctx, [&](const std::string &in, std::string &out) {
        cal::DateTime t;
        if (!parseMoment(in, t, true, true) || t.minute != 0 || t.second != 0) {
            out = refusedMoment(in, "时刻格式应为 \"YYYY-MM-DD HH\"");
            return false;
        }
        const cal::BirthAnalysis a = cal::analyseBirth(t);
        if (a.pillars.day == 0) {
            out = "超出历法范围（1900-01-31 至 2100-12-31）";
            return false;
        }
        const cal::BirthChart &c = a.chart;
        const std::pair<const char *, const std::string *> fields[] = {
            {"dayMasterElement", &c.dayMasterElement},     {"sameKindElements", &c.sameKindElements},
            {"sameKindScore", &c.sameKindScore},           {"otherKindElements", &c.otherKindElements},
            {"otherKindScore", &c.otherKindScore},         {"strengthDifference", &c.strengthDifference},
            {"strengthVerdict", &c.strengthVerdict},       {"favourableElements", &c.favourableElements},
            {"sameKindLine", &c.sameKindLine},             {"otherKindLine", &c.otherKindLine},
        };
        const std::string pillars[4] = {a.pillars.yearName, a.pillars.monthName, a.pillars.dayName,
                                        a.pillars.hourName}; // GBK
        if (json) {
            out = "{\"moment\":" + jsonString(momentText(t)) + ",\"pillars\":[";
            for (int i = 0; i < 4; ++i)
                out += (i ? "," : "") + jsonString(pillars[i]);
            out += "]";
            for (const auto &[name, value] : fields)
                out += std::string(",\"") + name + "\":" + jsonString(*value);
            out += "}\n";
        } else {
            const char sep = stdinMode ? '\t' : '\n';
            out = utf8(pillars[0] + " " + pillars[1] + " " + pillars[2] + " " + pillars[3]);
            for (const auto &field : fields)
                out += sep + utf8(*field.second);
            out += "\n";
        }
        return true;
    });
    return rc == 2 ? usageError(ctx, kChartUsage) : rc;
}

const bool registered = registerCommand({"lunar", kLunarUsage, cmdLunar}) &&
                        registerCommand({"pillars", kPillarsUsage, cmdPillars}) &&
                        registerCommand({"terms", kTermsUsage, cmdTerms}) &&
                        registerCommand({"solar", kSolarUsage, cmdSolar}) &&
                        registerCommand({"chart", kChartUsage, cmdChart});

} // namespace
} // namespace divuza::cli
