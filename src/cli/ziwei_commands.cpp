// divuza-cli ziwei: the Ziwei chart of a birth moment, as the text chart or as JSON.
#include "cli/commands.h"

#include "text/gbk.h"
#include "ziwei/ziwei.h"

#include <charconv>
#include <sstream>
#include <string>

namespace divuza::cli {
namespace {

namespace zw = divuza::ziwei;

// Accepts only when from_chars consumes the whole text. "07" gives 7, while " 7", "7a" and ""
// fail, so a stray blank or letter in any field leads to the usage message.
bool parseInt(const std::string &s, int &out) {
    const char *end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}


// Builds the JSON by hand, one key per line, with every text passed through jsonString. The
// summerTime key appears only when a note was produced.
std::string chartJson(const zw::ZiweiChart &c, const std::string &summerTimeNote) {
    auto pillar = [](int n) {
        // A pillar number from 1 to 60 pairs stem (n-1)%10+1 with branch (n-1)%12+1. For example,
        // 1 gives stem 1 and branch 1, 11 gives stem 1 and branch 11, and 60 gives stem 10 and
        // branch 12. Any number outside that range becomes an empty string.
        return n >= 1 && n <= 60 ? zw::stemText((n - 1) % 10 + 1) + zw::branchText((n - 1) % 12 + 1) : "";
    };
    std::string j = "{\n";
    char buf[160];
    std::snprintf(buf, sizeof buf, "  \"date\": \"%04d-%02d-%02d\",\n  \"hour\": %d,\n  \"minute\": %d,\n", c.year,
                  c.month, c.day, c.hour, c.minute);
    j += buf;
    if (!summerTimeNote.empty())
        j += "  \"summerTime\": " + jsonString(summerTimeNote) + ",\n";
    j += std::string("  \"female\": ") + (c.female ? "true" : "false") + ",\n";
    j += "  \"chartLevel\": " + std::to_string(c.chartLevel) + ",\n  \"starDetail\": " + std::to_string(c.starDetail) +
         ",\n";
    std::snprintf(buf, sizeof buf, "  \"lunar\": {\"year\": %d, \"month\": %d, \"day\": %d, \"leap\": %s},\n",
                  c.lunarYear, c.lunarMonth, c.lunarDay, c.leap ? "true" : "false");
    j += buf;
    j += "  \"pillars\": [";
    for (int i = 0; i < 4; ++i)
        j += (i ? ", " : "") + jsonString(pillar(c.pillars[i]));
    j += "],\n";
    j += "  \"yearStem\": " + jsonString(zw::stemText(c.yearStem)) + ",\n";
    j += "  \"yearBranch\": " + jsonString(zw::branchText(c.yearBranch)) + ",\n";
    j += "  \"hourBranch\": " + jsonString(zw::branchText(c.hourBranch)) + ",\n";
    j += "  \"mingPalace\": " + jsonString(zw::branchText(c.mingPalace)) + ",\n";
    j += "  \"shenPalace\": " + jsonString(zw::branchText(c.shenPalace)) + ",\n";
    j += "  \"bureauText\": " + jsonString(c.bureauText) + ",\n";
    j += "  \"bureauNumber\": " + std::to_string(c.bureauNumber) + ",\n";
    j += "  \"mingZhu\": " + jsonString(c.mingZhu) + ",\n";
    j += "  \"shenZhu\": " + jsonString(c.shenZhu) + ",\n";
    j += "  \"zhengKong\": " + jsonString(zw::branchText(c.zhengKong)) + ",\n";
    j += "  \"pangKong\": " + jsonString(zw::branchText(c.pangKong)) + ",\n";
    j += "  \"palaces\": [\n";
    // Palaces are read at indexes 1 to 12, by branch number, and each palace's branch text comes
    // from that index. Only the last palace gets no trailing comma.
    for (int b = 1; b <= 12; ++b) {
        const zw::ZiweiPalace &p = c.palaces[b];
        j += "    {\"branch\": " + jsonString(zw::branchText(b)) + ", \"stem\": " + jsonString(zw::stemText(p.stem)) +
             ", \"name\": " + jsonString(p.name) + ", \"decade\": " + jsonString(p.decade) + ", \"stars\": [";
        for (size_t i = 0; i < p.stars.size(); ++i)
            j += (i ? ", " : "") + jsonString(p.stars[i]);
        j += "], \"changsheng\": " + jsonString(p.changsheng) + ", \"boshi\": " + jsonString(p.boshi) +
             ", \"suiqian\": " + jsonString(p.suiqian) + "}" + (b < 12 ? ",\n" : "\n");
    }
    j += "  ]\n}\n";
    return j;
}

// Exits with 2 for bad arguments, 1 when the chart calculation refuses the moment, and 0 after
// writing the chart.
int cmdZiwei(const Args &args, Context &ctx) {
    // The batch form: one "YYYY-MM-DD H [M]" a line, the other options as given.
    if (const auto arg = positionalArgument(args, {"--date", "--hour", "--minute", "--level", "--detail", "--dst"});
        arg && *arg == "-")
        return forEachStdinLine(ctx, hasFlag(args, "--json"), [&args](const std::string &line, Context &c) {
            // Each line is split on blanks. A line with no third word leaves the minute at "0",
            // and any extra words are ignored.
            std::istringstream words(line);
            std::string date, hour, minute = "0";
            words >> date >> hour >> minute;
            // The line becomes an ordinary argument list and goes through cmdZiwei again, carrying
            // over the batch call's flags and its non-empty --level, --detail and --dst values.
            // Each line is therefore checked and rendered like a single call.
            Args one = {"--date", date, "--hour", hour, "--minute", minute};
            for (const char *flag : {"--female", "--gbk", "--json"})
                if (hasFlag(args, flag))
                    one.push_back(flag);
            for (const char *option : {"--level", "--detail", "--dst"})
                if (const std::string v = optionValue(args, option); !v.empty())
                    one.insert(one.end(), {option, v});
            return cmdZiwei(one, c);
        });
    const char *use = "用法: divuza-cli ziwei --date YYYY-MM-DD --hour H [--minute M] [--female] [--level 0-3] "
                      "[--detail 0-3] [--dst auto|off] [--gbk] [--json]  或  ziwei - （每行 YYYY-MM-DD 时 [分]）\n"
                      "  --dst auto: 1986-1991年夏令时期间的钟表时间按北京时间减去1小时再排盘（默认 off）\n";
    const std::string date = optionValue(args, "--date");
    zw::ZiweiRequest r;
    int level = 3, detail = 3;
    // The date must be exactly ten characters with dashes at positions 4 and 7, so 2014-1-01
    // fails. Minute, level and detail fall back to 0, 3 and 3 when not given, and the first
    // failing parse stops the chain.
    const bool ok =
        date.size() == 10 && date[4] == '-' && date[7] == '-' && parseInt(date.substr(0, 4), r.year) &&
        parseInt(date.substr(5, 2), r.month) && parseInt(date.substr(8, 2), r.day) &&
        parseInt(optionValue(args, "--hour"), r.hour) && parseInt(optionValue(args, "--minute", "0"), r.minute) &&
        parseInt(optionValue(args, "--level", "3"), level) && parseInt(optionValue(args, "--detail", "3"), detail);
    if (!ok) {
        std::fputs(use, ctx.err);
        return 2;
    }
    r.female = hasFlag(args, "--female");
    r.chartLevel = level;
    r.starDetail = detail;
    const std::string dst = optionValue(args, "--dst", "off");
    // Any other --dst value is rejected before the chart is computed, even when the date and hour
    // were valid.
    if (dst != "auto" && dst != "off") {
        std::fprintf(ctx.err, "--dst 只能是 auto 或 off\n");
        return 2;
    }
    std::string summerTimeNote;
    // r is replaced by the adjusted request, and the note describing the adjustment is kept for
    // the output.
    if (dst == "auto")
        r = zw::withoutSummerTime(r, &summerTimeNote);
    const zw::ZiweiResult result = zw::computeZiweiChart(r);
    if (!result.chart) {
        // The refusal message is GBK and is converted so the error stream receives UTF-8.
        std::fprintf(ctx.err, "%s\n", text::gbkToUtf8(zw::refusalMessage(result.refusal)).c_str());
        return 1;
    }
    std::string out;
    // The note line ends in CRLF. The --gbk output keeps those bytes as they are, while the
    // default output drops every carriage return.
    const std::string noteLine = summerTimeNote.empty() ? std::string() : summerTimeNote + "\r\n";
    // --json wins over --gbk when both are given, and the JSON carries the note as its own field
    // instead of a leading line.
    if (hasFlag(args, "--json")) {
        out = chartJson(*result.chart, summerTimeNote);
    } else if (hasFlag(args, "--gbk")) {
        out = noteLine + zw::renderZiweiChart(*result.chart);
    } else {
        // Converts the whole GBK text to UTF-8 and drops each '\r', so CRLF line ends become plain
        // newlines.
        for (char ch : text::gbkToUtf8(noteLine + zw::renderZiweiChart(*result.chart)))
            if (ch != '\r')
                out += ch;
    }
    std::fwrite(out.data(), 1, out.size(), ctx.out);
    return 0;
}

// The command is registered while the program's static objects are initialised, because this
// constant's initialiser makes the call.
const bool registered = registerCommand({"ziwei",
                                         "ziwei --date YYYY-MM-DD --hour H [--minute M] [--female] [--level 0-3] "
                                         "[--detail 0-3] [--dst auto|off] [--gbk] [--json] | ziwei - [...]  紫微斗数排盘",
                                         cmdZiwei,
                                         "--date= --hour= --minute= --female --level= --detail= --dst= --gbk --json"});

} // namespace
} // namespace divuza::cli
