// divuza-cli commands of the Chinese calendar and the birth chart: lunar, pillars, terms, solar,
// chart, the child's signs: signs, fortune, conception, and the almanac tools: almanac, festivals,
// years.
// Each reads its inputs from the arguments or, with "-", one input a line from standard input,
// and prints one tab-separated line per input (UTF-8). A bad input prints an error line to
// standard error; the others go on, and the exit code is 1.
#include "cli/commands.h"

#include "calendar/almanac.h"
#include "calendar/birth_chart.h"
#include "calendar/birth_moment.h"
#include "calendar/chinese_calendar.h"
#include "calendar/cities.h"
#include "calendar/festivals.h"
#include "calendar/lunar_clock.h"
#include "calendar/signs.h"
#include "text/gbk.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace divuza::cli {
namespace {

namespace cal = divuza::calendar;

// The message for an input parseMoment refused: "no such day" when it names a day the calendar
// lacks (2015-02-30), else the format hint.
std::string refusedMoment(const std::string &in, const char *formatHint) {
    // Only the three-number dash form is checked. For example, "2015-02-30" scans as 2015, 2, 30,
    // checkCalendarDate calls it Impossible, and the user gets the no-such-day message instead of
    // the format hint. Any other text keeps the hint.
    int y = 0, m = 0, d = 0;
    if (std::sscanf(in.c_str(), "%d-%d-%d", &y, &m, &d) == 3 &&
        cal::checkCalendarDate(y, m, d) == cal::DateCheck::Impossible)
        return utf8(cal::dateCheckMessage(cal::DateCheck::Impossible));
    return formatHint;
}

std::string dateText(int y, int m, int d) {
    // Fast path for the usual range: y=2024, m=3, d=5 gives the digits 2, 0, 2, 4, then 03 and 05,
    // which is "2024-03-05". The day is checked only for 1..31, not against the month. Years
    // outside 0..9999 fall through to snprintf.
    if (y >= 0 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= 31) { // "%04d-%02d-%02d" without printf
        const char text[] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                             '-', char('0' + m / 10), char('0' + m % 10), '-', char('0' + d / 10), char('0' + d % 10)};
        return std::string(text, sizeof text);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string secondsText(const cal::DateTime &t) {
    char buf[48];
    // Fixed width for four-digit years; cmdFestivals depends on this when it keeps the text from
    // index 11 on.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// What forEachInput gives when there is no input at all (the caller prints its usage).
constexpr int kNoInput = -1;

// Runs `one` for each input: the positional arguments, or the lines of standard input for "-".
// Gives `failedExit` when an input was refused, else 1 when a line of standard input was skipped
// (too long), else 0; kNoInput without inputs.
int forEachInput(const Args &args, Context &ctx, const std::function<bool(const std::string &, std::string &)> &one,
                 std::initializer_list<const char *> valued = {}, int failedExit = 1) {
    std::vector<std::string> inputs;
    // A word listed in `valued` consumes the next argument as its value, any other "--" word is
    // dropped, and the rest are inputs. For example, chart "2000-01-01 08:00" --dst off yields one
    // input, because "off" is skipped as the value of --dst.
    for (size_t i = 0; i < args.size(); ++i) {
        bool takesValue = false;
        for (const char *v : valued)
            takesValue = takesValue || args[i] == v;
        if (takesValue)
            ++i;
        else if (args[i].rfind("--", 0) != 0)
            inputs.push_back(args[i]);
    }
    if (inputs.empty())
        return kNoInput;
    int rc = 0;
    // On success the callback's text is written as it is, so `one` must supply its own trailing
    // newline. On failure `out` holds the reason, and the exit code becomes failedExit without
    // stopping the loop.
    auto handle = [&](const std::string &in) {
        std::string out;
        if (one(in, out)) {
            std::fputs(out.c_str(), ctx.out);
        } else {
            std::fprintf(ctx.err, "%s\t错误: %s\n", in.c_str(), out.c_str());
            rc = failedExit;
        }
    };
    int skipped = 0;
    // Standard input is read only when "-" is the sole input; a "-" next to other inputs is
    // handled as an ordinary input string.
    if (inputs.size() == 1 && inputs[0] == "-") {
        skipped = forEachStdinLine(ctx, false, [&](const std::string &line, Context &) {
            handle(line);
            return 0;
        });
    } else {
        for (const auto &in : inputs)
            handle(in);
    }
    // A refused input outranks skipped lines when choosing the exit code.
    return rc != 0 ? rc : skipped;
}

int usageError(Context &ctx, const char *usage) {
    std::fprintf(ctx.err, "用法: divuza-cli %s\n", usage);
    // Usage problems give 2, as do most option errors in this file.
    return 2;
}

const char *const kLunarUsage = "lunar YYYY-MM-DD|-      公历日期转农历（1900-01-31 至 2100-12-31）";
const char *const kPillarsUsage = "pillars \"YYYY-MM-DD HH:MM:SS\"|-  八字四柱";
const char *const kTermsUsage = "terms 年 [末年]          二十四节气时刻（1880-2100，北京时间）";
const char *const kSolarUsage = "solar 农历年 月 日 [leap]|-  农历日期转公历（1900-2100）";
const char *const kChartUsage =
    "chart \"YYYY-MM-DD HH[:MM]\"|- [--json|--report] [--dst auto|off] [--longitude 度|--city 城市] [--no-hour]  "
    "生辰八字、五行与喜用神（夏令时、真太阳时、时辰不详）";
const char *const kSignsUsage = "signs YYYY-MM-DD [HH[:MM]] [--json]  生肖（按立春）与星座；仅日期时按当日12时";
const char *const kFortuneUsage = "fortune 生肖           生肖的年度运程";
const char *const kConceptionUsage = "conception --age 虚岁 --wish 小王子|小公主 [--name 名字]  适合怀孕的月份";

int cmdLunar(const Args &args, Context &ctx) {
    const int rc = forEachInput(args, ctx, [](const std::string &in, std::string &out) {
        cal::DateTime t;
        if (!parseMoment(in, t, false, false)) {
            out = refusedMoment(in, "日期格式应为 YYYY-MM-DD");
            return false;
        }
        cal::LunarDate l;
        // A date that the lunar tables do not cover fails here, after parsing. The output columns
        // are the solar date, lunar year, month, day and a 1/0 leap flag.
        if (!cal::solarToLunar(t.year, t.month, t.day, l)) {
            out = "超出农历范围（1900-01-31 至 2100-12-31）";
            return false;
        }
        out = dateText(t.year, t.month, t.day) + "\t" + std::to_string(l.year) + "\t" + std::to_string(l.month) + "\t" +
              std::to_string(l.day) + "\t" + (l.leap ? "1" : "0") + "\n";
        return true;
    });
    return rc == kNoInput ? usageError(ctx, kLunarUsage) : rc;
}

int cmdPillars(const Args &args, Context &ctx) {
    const int rc = forEachInput(args, ctx, [](const std::string &in, std::string &out) {
        cal::DateTime t;
        if (!parseMoment(in, t, false, true)) {
            out = refusedMoment(in, "时刻格式应为 \"YYYY-MM-DD HH:MM:SS\"");
            return false;
        }
        const cal::FourPillars p = cal::fourPillarsOf(t);
        // A zero day pillar marks a moment outside the calendar's range.
        if (p.day == 0) {
            out = "超出历法范围（1900-01-31 至 2100-12-31）";
            return false;
        }
        out = secondsText(t) + "\t" + utf8(p.yearName) + "\t" + utf8(p.monthName) + "\t" + utf8(p.dayName) + "\t" +
              utf8(p.hourName) + "\n";
        return true;
    });
    return rc == kNoInput ? usageError(ctx, kPillarsUsage) : rc;
}

int cmdTerms(const Args &args, Context &ctx) {
    if (args.empty() || args.size() > 2)
        return usageError(ctx, kTermsUsage);
    int first = 0, last = 0;
    char tail = 0;
    // "%d%c" returning 1 means the whole word was a number: "2024" scans one item, while "2024x"
    // scans two and is refused.
    if (std::sscanf(args[0].c_str(), "%d%c", &first, &tail) != 1 ||
        (args.size() == 2 && std::sscanf(args[1].c_str(), "%d%c", &last, &tail) != 1))
        return usageError(ctx, kTermsUsage);
    if (args.size() == 1)
        last = first;
    if (first < cal::kFirstTermYear || last > cal::kLastTermYear || first > last) {
        std::fprintf(ctx.err, "年份应在 %d 至 %d 之间\n", cal::kFirstTermYear, cal::kLastTermYear);
        return 1;
    }
    // Prints 24 lines per year, numbered 1 to 24, across the whole inclusive range.
    for (int y = first; y <= last; ++y)
        for (int n = 1; n <= 24; ++n)
            std::fprintf(ctx.out, "%d\t%d\t%s\t%s\n", y, n, utf8(cal::solarTermName(n)).c_str(),
                         secondsText(cal::solarTermMoment(y, n)).c_str());
    return 0;
}

bool solarOne(const std::string &in, std::string &out) {
    std::istringstream s(in);
    std::string ys, ms, ds, flag, extra;
    // Reads up to five words. A fifth word, or a fourth that is not leap, 1 or 0, rejects the
    // line: "2023 2 10 leap" is accepted and "2023 2 10 x" is not.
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
    // The leap column is 1 only when leap was asked for and m is the year's leap month.
    out = std::to_string(y) + "\t" + std::to_string(m) + "\t" + std::to_string(d) + "\t" +
          (leap && cal::leapMonthOf(y) == m ? "1" : "0") + "\t" + dateText(g.year, g.month, g.day) + "\n";
    return true;
}

int cmdSolar(const Args &args, Context &ctx) {
    // A lone "-" reads lines from standard input, each holding the same three or four words.
    // Otherwise the arguments are joined with spaces and parsed as one line.
    if (args.size() == 1 && args[0] == "-")
        return forEachInput(args, ctx, solarOne);
    if (args.size() < 3 || args.size() > 4)
        return usageError(ctx, kSolarUsage);
    std::string joined;
    for (const auto &a : args)
        joined += a + " ";
    std::string out;
    // This path reports the error itself and gives 1, the same code forEachInput uses for a
    // refused input.
    if (!solarOne(joined, out)) {
        std::fprintf(ctx.err, "%s\t错误: %s\n", joined.c_str(), out.c_str());
        return 1;
    }
    std::fputs(out.c_str(), ctx.out);
    return 0;
}

std::string nullableText(const std::optional<std::string> &t) {
    return t ? jsonString(*t) : std::string("null");
}

std::string twoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

int cmdChart(const Args &args, Context &ctx) {
    const bool json = hasFlag(args, "--json");
    const bool report = hasFlag(args, "--report");
    cal::MomentOptions options;
    options.hourKnown = !hasFlag(args, "--no-hour");
    const std::string dst = optionValue(args, "--dst", "auto");
    // All options are checked before any input is read, and each refusal gives 2.
    if (dst != "auto" && dst != "off") {
        std::fprintf(ctx.err, "--dst 只能是 auto 或 off\n");
        return 2;
    }
    options.summerTime = dst == "auto";
    const std::string longitude = optionValue(args, "--longitude"), city = optionValue(args, "--city");
    if (!longitude.empty() && !city.empty()) {
        std::fprintf(ctx.err, "--longitude 与 --city 只能选一个\n");
        return 2;
    }
    if (!longitude.empty()) {
        char *end = nullptr;
        const double v = std::strtod(longitude.c_str(), &end);
        // strtod must consume the whole text and give a finite value from 70 to 140. "116.4"
        // passes; "116E" stops at E and is refused.
        if (end == longitude.c_str() || *end != '\0' || !std::isfinite(v) || v < 70 || v > 140) {
            std::fprintf(ctx.err, "经度应为东经 70 至 140 之间的度数: %s\n", longitude.c_str());
            return 2;
        }
        options.longitude = v;
    }
    if (!city.empty()) {
        const auto name = gbkArgument(ctx, city);
        // When conversion gives nothing, the command stops with 2 before any input is read.
        if (!name)
            return 2;
        const auto found = cal::findCity(*name);
        if (!found) {
            std::fprintf(ctx.err, "城市表中没有“%s”，可用 --longitude 直接给出经度\n", city.c_str());
            return 2;
        }
        options.longitude = found->longitude;
    }
    bool stdinMode = false;
    // Any "-" among the arguments selects the one-line-per-input layout further down.
    for (const auto &a : args)
        stdinMode = stdinMode || a == "-";
    const int rc = forEachInput(
        args, ctx,
        [&](const std::string &in, std::string &out) {
            cal::DateTime t;
            // Only HH or HH:MM are meant to be given, so a nonzero second is refused like a bad
            // format.
            if (!parseMoment(in, t, options.hourKnown, true) || t.second != 0) {
                out = refusedMoment(in, options.hourKnown ? "时刻格式应为 \"YYYY-MM-DD HH[:MM]\""
                                                          : "日期格式应为 YYYY-MM-DD");
                return false;
            }
            // The analysis runs on m.used, the moment after the summer-time and longitude options
            // are applied. m.clock keeps the time as entered for the output.
            const cal::BirthMoment m = cal::resolveBirthMoment(t, options);
            const cal::BirthAnalysis a = cal::analyseBirth(m.used, options.hourKnown);
            if (a.pillars.day == 0) {
                out = "超出历法范围（1900-01-31 至 2100-12-31）";
                return false;
            }
            if (report) {
                // The report rebuilds a request from the parsed fields as zero-padded text (month
                // 3 becomes "03") and returns before the JSON and plain layouts.
                cal::ChartRequest r{std::to_string(t.year),
                                    twoDigits(t.month),
                                    twoDigits(t.day),
                                    twoDigits(t.hour),
                                    twoDigits(t.minute),
                                    false,
                                    options};
                out = utf8(cal::chartPlainText(cal::buildChartPieces(r))) + "\n";
                return true;
            }
            const cal::BirthChart &c = a.chart;
            const std::pair<const char *, const std::string *> fields[] = {
                {"dayMasterElement", &c.dayMasterElement}, {"sameKindElements", &c.sameKindElements},
                {"sameKindScore", &c.sameKindScore},       {"otherKindElements", &c.otherKindElements},
                {"otherKindScore", &c.otherKindScore},     {"strengthDifference", &c.strengthDifference},
                {"strengthVerdict", &c.strengthVerdict},   {"favourableElements", &c.favourableElements},
                {"sameKindLine", &c.sameKindLine},         {"otherKindLine", &c.otherKindLine},
            };
            std::vector<std::string> pillars = {a.pillars.yearName, a.pillars.monthName, a.pillars.dayName}; // GBK
            // Without a known hour only three pillars are listed, in both layouts.
            if (options.hourKnown)
                pillars.push_back(a.pillars.hourName);
            if (json) {
                const bool timed = options.hourKnown;
                // Each input gives one JSON object on one line. trueSolarTime is null when
                // m.trueSolar is unset.
                out = "{\"clockTime\":" + jsonString(cal::momentText(m.clock, timed)) +
                      ",\"moment\":" + jsonString(cal::momentText(m.used, timed, true)) +
                      ",\"summerTime\":" + (m.summerTime ? "true" : "false") + ",\"trueSolarTime\":" +
                      nullableText(m.trueSolar ? std::optional(cal::momentText(m.trueSolarTime, true, true))
                                               : std::nullopt) +
                      ",\"hourKnown\":" + (timed ? "true" : "false") + ",\"boundaryWarnings\":[";
                const auto warnings = cal::boundaryWarnings(m);
                for (size_t i = 0; i < warnings.size(); ++i)
                    out += (i ? "," : "") + jsonString(warnings[i]);
                out += "],\"pillars\":[";
                for (size_t i = 0; i < pillars.size(); ++i)
                    out += (i ? "," : "") + jsonString(pillars[i]);
                out += "]";
                for (const auto &[name, value] : fields)
                    out += std::string(",\"") + name + "\":" + jsonString(*value);
                out += "}\n";
            } else {
                // With "-" each result must stay on one line, so the fields are tab-separated;
                // from arguments they print one per line.
                const char sep = stdinMode ? '\t' : '\n';
                std::string line;
                for (size_t i = 0; i < pillars.size(); ++i)
                    line += (i ? " " : "") + pillars[i];
                out = utf8(line);
                for (const auto &field : fields)
                    out += sep + utf8(*field.second);
                out += "\n";
            }
            return true;
        },
        {"--dst", "--longitude", "--city"});
    return rc == kNoInput ? usageError(ctx, kChartUsage) : rc;
}

int cmdSigns(const Args &args, Context &ctx) {
    const bool json = hasFlag(args, "--json");
    std::vector<std::string> words;
    for (const auto &a : args)
        if (a.rfind("--", 0) != 0)
            words.push_back(a);
    if (words.empty() || words.size() > 2)
        return usageError(ctx, kSignsUsage);
    // Date and optional time are joined back into one string for parseMoment.
    std::string in = words[0] + (words.size() == 2 ? " " + words[1] : "");
    cal::DateTime t;
    if (!parseMoment(in, t, false, true)) {
        std::fprintf(ctx.err, "%s\t错误: 日期格式应为 YYYY-MM-DD [HH[:MM]]\n", in.c_str());
        return 1;
    }
    // Only a single word has no space, so the hour is forced to 12 after parsing only when no time
    // was given.
    if (in.find(' ') == std::string::npos)
        t.hour = 12;
    const cal::FourPillars p = cal::fourPillarsOf(t);
    // A zero year pillar marks a date outside the calendar.
    if (p.year == 0) {
        std::fprintf(ctx.err, "%s\t错误: 超出历法范围（1900-01-31 至 2100-12-31）\n", in.c_str());
        return 1;
    }
    // The animal comes from the branch of the year pillar, not from the calendar year number.
    const std::string zodiac = cal::zodiacAnimal(cal::branchOf(p.year));
    const cal::Constellation c = cal::ConstellationOf(t.month, t.day);
    const std::string date = dateText(t.year, t.month, t.day);
    if (json)
        std::fprintf(ctx.out, "{\"date\":\"%s\",\"zodiac\":%s,\"western\":%s,\"westernEnglish\":\"%s\"}\n",
                     date.c_str(), jsonString(zodiac).c_str(), jsonString(c.name).c_str(), c.english.c_str());
    else
        std::fprintf(ctx.out, "%s\t%s\t%s\n", date.c_str(), utf8(zodiac).c_str(), utf8(c.name).c_str());
    return 0;
}

std::string withNewlines(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Turns each CR LF pair into one LF and copies everything else, including a lone CR. For
        // example, "a", CR, LF, "b" becomes "a", LF, "b".
        if (text.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int cmdFortune(const Args &args, Context &ctx) {
    const auto word = positionalArgument(args);
    // The size check also refuses any extra option or word.
    if (!word || args.size() != 1)
        return usageError(ctx, kFortuneUsage);
    const auto animal = gbkArgument(ctx, *word);
    if (!animal)
        return 2;
    const int index = cal::animalIndex(*animal);
    if (index < 0) {
        std::fprintf(ctx.err, "生肖应为 鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 之一: %s\n", word->c_str());
        return 2;
    }
    std::fprintf(ctx.out, "%s\n", utf8(withNewlines(cal::yearlyFortuneTextOf(index))).c_str());
    return 0;
}

int cmdConception(const Args &args, Context &ctx) {
    // Any positional word is refused; the values come only from the three options.
    if (positionalArgument(args, {"--age", "--wish", "--name"}))
        return usageError(ctx, kConceptionUsage);
    const auto age = gbkArgument(ctx, optionValue(args, "--age"));
    const auto wish = gbkArgument(ctx, optionValue(args, "--wish"));
    const auto name = nameArgument(ctx, optionValue(args, "--name"));
    if (!age || !wish || !name)
        return 2;
    // The wish is tested with age "22", which lies inside the 18 to 45 range the message names, so
    // an empty answer here points at the wish. The real age is tested next, so each option gets
    // its own message.
    if (cal::conceptionAnswer("22", *wish).empty()) {
        std::fprintf(ctx.err, "--wish 应为 小王子 或 小公主\n");
        return 2;
    }
    if (cal::conceptionAnswer(*age, *wish).empty()) {
        std::fprintf(ctx.err, "--age 应为母亲的虚岁 18 至 45\n");
        return 2;
    }
    std::fprintf(ctx.out, "%s\n", utf8(withNewlines(cal::conceptionReply(*name, *age, *wish))).c_str());
    return 0;
}

const char *const kAlmanacUsage = "almanac YYYY-MM-DD|-|--from 日期 --to 日期 [--good] [--json]  "
                                  "黄道吉日：干支、建除值星、黄道黑道、冲煞（1900-01-31 至 2100-12-31）";
const char *const kFestivalsUsage =
    "festivals 年 [--json]     一年的公休节日、传统节日、二十四节气与纪念日（1900-2100）";
const char *const kYearsUsage =
    "years [年] [--from 年 --to 年] [--sign 生肖] [--json]  生肖纪年对照表：干支、生肖、纳音、"
    "立春时刻、正月初一（1900-2100）";

// The UTF-8 words of the almanac lines, converted once: a batch prints tens of thousands of lines.
struct AlmanacWords {
    // pair and clash are indexed 1..60 with slot 0 unused; officer and spirit 0..11, path by the
    // yellow-path flag, and sha 0..3.
    std::string pair[61], officer[12], spirit[12], path[2], clash[61], sha[4];
    AlmanacWords() {
        for (int n = 1; n <= 60; ++n) {
            pair[n] = utf8(cal::ganzhiName(n));
            cal::DayAlmanac a;
            a.clash = n;
            // A DayAlmanac with only clash set is built for each of the 60 values to obtain its
            // text.
            clash[n] = utf8(cal::clashText(a));
        }
        for (int i = 0; i < 12; ++i) {
            officer[i] = utf8(cal::officerName(i));
            spirit[i] = utf8(cal::spiritName(i));
        }
        path[0] = utf8(cal::pathName(false));
        path[1] = utf8(cal::pathName(true));
        for (int i = 0; i < 4; ++i)
            sha[i] = utf8(cal::directionName(i));
    }
};

std::string almanacLine(const cal::DayAlmanac &a, bool json) {
    // Function-local static: the tables are built on the first call and reused for every later
    // line.
    static const AlmanacWords words;
    const std::string date = dateText(a.date.year, a.date.month, a.date.day);
    // The DayAlmanac fields index the tables directly, and the references avoid copying strings
    // for each line.
    const std::string &pair = words.pair[a.dayPillar], &officer = words.officer[a.officer],
                      &spirit = words.spirit[a.spirit], &path = words.path[a.yellowPath], &clash = words.clash[a.clash],
                      &sha = words.sha[a.shaDirection];
    if (json)
        return "{\"date\":\"" + date + "\",\"干支\":\"" + pair + "\",\"值星\":\"" + officer + "\",\"天神\":\"" +
               spirit + "\",\"黄黑道\":\"" + path + "\",\"冲\":\"" + clash + "\",\"煞\":\"" + sha +
               "\",\"吉日\":" + (a.auspicious ? "true" : "false") + "}\n";
    return date + "\t" + pair + "\t" + officer + "\t" + spirit + "\t" + path + "\t冲" + clash + "\t煞" + sha + "\t" +
           (a.auspicious ? "黄道吉日" : "非吉日") + "\n";
}

// A date argument of the almanac: the day, or why it is refused.
bool almanacDate(const std::string &in, cal::GregorianDate &d, std::string &why) {
    cal::DateTime t;
    if (!parseMoment(in, t, false, false)) {
        why = refusedMoment(in, "日期格式应为 YYYY-MM-DD");
        return false;
    }
    if (cal::checkCalendarDate(t.year, t.month, t.day) != cal::DateCheck::Ok) {
        why = utf8(cal::dateCheckMessage(cal::DateCheck::OutOfRange));
        return false;
    }
    d = cal::GregorianDate{t.year, t.month, t.day};
    return true;
}

int cmdAlmanac(const Args &args, Context &ctx) {
    const bool json = hasFlag(args, "--json");
    const std::string fromText = optionValue(args, "--from"), toText = optionValue(args, "--to");
    // --from and --to must come together, and --good is allowed only with a range.
    if (fromText.empty() != toText.empty() || (hasFlag(args, "--good") && fromText.empty()))
        return usageError(ctx, kAlmanacUsage);
    if (!fromText.empty()) {
        if (positionalArgument(args, {"--from", "--to"}))
            return usageError(ctx, kAlmanacUsage);
        cal::GregorianDate from, to;
        std::string why;
        // Both dates are checked in order, and the first bad one stops the command with 2.
        for (const auto &[text, date] : {std::pair{&fromText, &from}, std::pair{&toText, &to}})
            if (!almanacDate(*text, *date, why)) {
                std::fprintf(ctx.err, "%s\t错误: %s\n", text->c_str(), why.c_str());
                return 2;
            }
        // Compared as day counts; equal dates give a one-day range.
        if (cal::daysSince1901(to.year, to.month, to.day) < cal::daysSince1901(from.year, from.month, from.day)) {
            std::fprintf(ctx.err, "--to 的日期早于 --from: %s\n", toText.c_str());
            return 2;
        }
        // The whole range is built into one string and written with a single fputs.
        std::string out;
        for (const cal::DayAlmanac &a : cal::almanacRange(from, to, hasFlag(args, "--good")))
            out += almanacLine(a, json);
        std::fputs(out.c_str(), ctx.out);
        return 0;
    }
    // One-date mode: a refused date gives 2 rather than forEachInput's default of 1.
    const int rc = forEachInput(args, ctx, [json](const std::string &in, std::string &out) {
        cal::GregorianDate d;
        cal::DayAlmanac a;
        if (!almanacDate(in, d, out) || !cal::almanacOf(d, a))
            return false;
        out = almanacLine(a, json);
        return true;
    }, {}, 2);
    return rc == kNoInput ? usageError(ctx, kAlmanacUsage) : rc;
}

// A year argument within the calendar's years; prints why not and gives nothing.
std::optional<int> yearArgument(Context &ctx, const std::string &text) {
    int y = 0;
    char tail = 0;
    // "%d%c" accepts only an integer with nothing after it, so "1984" passes but "1984年" does not;
    // the value must also lie within the lunar years.
    if (std::sscanf(text.c_str(), "%d%c", &y, &tail) != 1 || y < cal::kFirstLunarYear || y > cal::kLastLunarYear) {
        std::fprintf(ctx.err, "年份应为 %d 至 %d 之间的整数: %s\n", cal::kFirstLunarYear, cal::kLastLunarYear,
                     text.c_str());
        return std::nullopt;
    }
    return y;
}

int cmdFestivals(const Args &args, Context &ctx) {
    const auto word = positionalArgument(args);
    // Exactly one year word, plus --json when it is present; anything else is refused.
    if (!word || args.size() != (hasFlag(args, "--json") ? 2u : 1u))
        return usageError(ctx, kFestivalsUsage);
    const auto year = yearArgument(ctx, *word);
    if (!year)
        return 2;
    const bool json = hasFlag(args, "--json");
    // The calendar's first year lacks the days before its start: said, not left out in silence.
    if (*year == cal::kFirstCalendarDate.year)
        std::fprintf(ctx.err, "历法从 %s 开始，%d 年此前的节日与节气（元旦、小寒、大寒）不在其中\n",
                     dateText(cal::kFirstCalendarDate.year, cal::kFirstCalendarDate.month, cal::kFirstCalendarDate.day)
                         .c_str(),
                     *year);
    std::string out;
    for (const cal::Festival &f : cal::festivalsOfYear(*year)) {
        const std::string date = dateText(f.date.year, f.date.month, f.date.day);
        const std::string weekday = utf8(cal::weekdayName(cal::weekdayOf(f.date.year, f.date.month, f.date.day)));
        const bool term = f.kind == cal::FestivalKind::SolarTerm;
        // For a solar term the time is the "HH:MM:SS" tail of "YYYY-MM-DD HH:MM:SS", which starts
        // at index 11 for four-digit years.
        const std::string time = term ? secondsText(f.moment).substr(11) : std::string();
        // weekday has already been converted to UTF-8 and so goes through jsonUtf8String; the
        // other texts are passed to jsonString unconverted.
        if (json)
            out += "{\"date\":\"" + date + "\",\"weekday\":" + jsonUtf8String(weekday) +
                   ",\"name\":" + jsonString(f.name) + ",\"kind\":" + jsonString(cal::festivalKindName(f.kind)) +
                   (term ? ",\"time\":\"" + time + "\"" : std::string()) + "}\n";
        else
            out += date + "\t" + weekday + "\t" + utf8(f.name) + "\t" + utf8(cal::festivalKindName(f.kind)) +
                   (term ? "\t" + time : std::string()) + "\n";
    }
    std::fputs(out.c_str(), ctx.out);
    return 0;
}

int cmdYears(const Args &args, Context &ctx) {
    const bool json = hasFlag(args, "--json");
    int from = cal::kFirstLunarYear, to = cal::kLastLunarYear;
    // A positional year stands for both ends: "years 1984" sets from and to to 1984 through
    // value_or. A missing --from or --to keeps its default end.
    const auto single = positionalArgument(args, {"--from", "--to", "--sign"});
    const std::string fromText = optionValue(args, "--from"), toText = optionValue(args, "--to");
    if (single && (!fromText.empty() || !toText.empty()))
        return usageError(ctx, kYearsUsage);
    for (const auto &[text, year] :
         {std::pair{single.value_or(fromText), &from}, std::pair{single.value_or(toText), &to}}) {
        if (text.empty())
            continue;
        const auto y = yearArgument(ctx, text);
        if (!y)
            return 2;
        *year = *y;
    }
    if (to < from) {
        std::fprintf(ctx.err, "--to 的年份早于 --from: %d\n", to);
        return 2;
    }
    int animal = -1;
    if (const std::string sign = optionValue(args, "--sign"); !sign.empty()) {
        // A leading 属 is cut from the raw argument before conversion, so 属龙 and 龙 both work.
        const std::string bare = sign.rfind("属", 0) == 0 ? sign.substr(std::string("属").size()) : sign; // 属龙
        const auto name = gbkArgument(ctx, bare);
        if (!name)
            return 2;
        animal = cal::animalIndex(*name);
        if (animal < 0) {
            std::fprintf(ctx.err, "生肖应为 鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 之一: %s\n", sign.c_str());
            return 2;
        }
    }
    std::string out;
    for (int y = from; y <= to; ++y) {
        cal::YearInfo info;
        // The branch is compared with animal + 1, so animal index 0 matches branch 1. Years that
        // yearInfoOf cannot describe are skipped without a message.
        if (!cal::yearInfoOf(y, info) || (animal >= 0 && info.branch != animal + 1))
            continue;
        const std::string ganzhi = cal::ganzhiName(info.ganzhi), sign = cal::zodiacAnimal(info.branch),
                          nayin = cal::nayinName(info.ganzhi), lichun = secondsText(info.lichun),
                          newYear = dateText(info.newYear.year, info.newYear.month, info.newYear.day);
        if (json)
            out += "{\"year\":" + std::to_string(y) + ",\"干支\":" + jsonString(ganzhi) +
                   ",\"生肖\":" + jsonString(sign) + ",\"纳音\":" + jsonString(nayin) + ",\"立春\":\"" + lichun +
                   "\",\"正月初一\":\"" + newYear + "\"}\n";
        else
            out += std::to_string(y) + "\t" + utf8(ganzhi) + "\t" + utf8(sign) + "\t" + utf8(nayin) + "\t" + lichun +
                   "\t" + newYear + "\n";
    }
    std::fputs(out.c_str(), ctx.out);
    return 0;
}

// Namespace-scope initialisation registers the commands during static initialisation. The && chain
// stops at the first registerCommand that gives false. The last field lists each command's
// options, with "=" on those that take a value.
const bool registered =
    registerCommand({"lunar", kLunarUsage, cmdLunar, ""}) &&
    registerCommand({"pillars", kPillarsUsage, cmdPillars, ""}) &&
    registerCommand({"terms", kTermsUsage, cmdTerms, ""}) && registerCommand({"solar", kSolarUsage, cmdSolar, ""}) &&
    registerCommand({"chart", kChartUsage, cmdChart, "--json --report --no-hour --dst= --longitude= --city="}) &&
    registerCommand({"signs", kSignsUsage, cmdSigns, "--json"}) &&
    registerCommand({"fortune", kFortuneUsage, cmdFortune, ""}) &&
    registerCommand({"conception", kConceptionUsage, cmdConception, "--age= --wish= --name="}) &&
    registerCommand({"almanac", kAlmanacUsage, cmdAlmanac, "--json --good --from= --to="}) &&
    registerCommand({"festivals", kFestivalsUsage, cmdFestivals, "--json"}) &&
    registerCommand({"years", kYearsUsage, cmdYears, "--json --from= --to= --sign="});

} // namespace
} // namespace divuza::cli
