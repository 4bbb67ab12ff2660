// divuza-cli check NAME | -: tone pattern, homophones, character levels and unsuitable characters.
#include "cli/commands.h"
#include "cli/profile_json.h"
#include "cli/quality_json.h"

#include "quality/name_quality.h"
#include "text/gbk.h"
#include "tools/surname_origin.h"

#include <string>

namespace divuza::cli {

std::string qualityJsonFields(const quality::NameQuality &q) {
    std::string tones, hits;
    for (int t : q.tones)
        tones += (tones.empty() ? "" : ", ") + std::to_string(t);
    for (const auto &h : q.homophones)
        hits += std::string(hits.empty() ? "" : ", ") + "{\"词\": " + jsonString(h.word) +
                ", \"读音\": " + jsonString(h.reading) + ", \"强\": " + (h.strong ? "true" : "false") + "}";
    return "\"声调\": [" + tones + "], \"平仄\": " + jsonString(q.pattern) + ", \"谐音\": [" + hits +
           "], \"名字是词\": " + (q.nameWord.empty() ? std::string("null") : jsonString(q.nameWord));
}

namespace {

std::string jsonLine(const quality::NameQuality &q, const profile::NameProfile &p) {
    std::string levels, unsuitable, notes;
    for (size_t i = 0; i < q.characters.size(); ++i) {
        const std::string_view lv = quality::levelName(q.levels[i]);
        levels += std::string(levels.empty() ? "" : ", ") + "{\"char\": " + jsonString(q.characters[i]) +
                  ", \"规范字级\": " + (lv.empty() ? std::string("null") : jsonString(lv)) + "}";
    }
    for (size_t i = 0; i + 1 < q.unsuitable.size(); i += 2)
        unsuitable += (unsuitable.empty() ? "" : ", ") + jsonString(q.unsuitable.substr(i, 2));
    for (const auto &n : q.notes)
        notes += (notes.empty() ? "" : ", ") + jsonString(n);
    return "{\"name\": " + jsonString(q.fullName) + ", \"surname\": " + jsonString(q.surname) +
           ", \"pinyin\": " + jsonString(q.pinyin) + ", " + profileJsonFields(p) + ", " + qualityJsonFields(q) +
           ", \"字级\": [" + levels + "], \"不宜用字\": [" + unsuitable + "], \"提示\": [" + notes + "]}\n";
}

std::string textReport(const quality::NameQuality &q, const profile::NameProfile &p) {
    std::string tones, hits, levels, notes;
    for (int t : q.tones)
        tones += (tones.empty() ? "" : " ") + std::to_string(t);
    for (const auto &h : q.homophones)
        hits += (hits.empty() ? "" : "，") + utf8(h.word) + "（" + h.reading + (h.strong ? "，同音" : "，近音") + "）";
    for (size_t i = 0; i < q.characters.size(); ++i) {
        const std::string_view lv = quality::levelName(q.levels[i]);
        levels += (levels.empty() ? "" : " ") + utf8(q.characters[i]) + (lv.empty() ? "未收录" : utf8(lv));
    }
    for (const auto &n : q.notes)
        notes += "提示\t" + utf8(n) + "\n";
    return "名字\t" + utf8(q.fullName) + "\n姓氏\t" + utf8(q.surname) + "\n拼音\t" + utf8(q.pinyin) + "\n声调\t" +
           tones + "\n平仄\t" + utf8(q.pattern) + "\n谐音\t" + (hits.empty() ? "无" : hits) + "\n字级\t" + levels +
           "\n不宜用字\t" + (q.unsuitable.empty() ? "无" : utf8(q.unsuitable)) + "\n名字是词\t" +
           (q.nameWord.empty() ? "否" : utf8(q.nameWord)) + "\n" + notes + profileTextLines(p);
}

const char *const kUsage =
    "用法: divuza-cli check 姓名|- [--surname 姓] [--avoid 长辈姓名,…] [--db 数据库文件] [--json]\n";

int cmdCheck(const Args &args, Context &ctx) {
    if (hasFlag(args, "--help") || hasFlag(args, "-h")) {
        std::fputs(kUsage, ctx.out);
        return 0;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--surname" || args[i] == "--db" || args[i] == "--avoid") {
            if (++i == args.size()) {
                std::fprintf(ctx.err, "%s 缺少取值\n", args[i - 1].c_str());
                return 2;
            }
        } else if (args[i].rfind("--", 0) == 0 && args[i] != "--json" && args[i].rfind("--surname=", 0) != 0 &&
                   args[i].rfind("--db=", 0) != 0 && args[i].rfind("--avoid=", 0) != 0) {
            std::fprintf(ctx.err, "未知选项: %s\n", args[i].c_str());
            return 2;
        }
    }
    const auto arg = positionalArgument(args, {"--surname", "--db", "--avoid"});
    if (!arg || arg->empty()) {
        std::fputs(kUsage, ctx.err);
        return 2;
    }
    std::optional<std::string> surname;
    if (const std::string s = optionValue(args, "--surname"); !s.empty()) {
        surname = nameArgument(ctx, s);
        if (!surname)
            return 1;
    }
    // The poems (出处) and the surname list (the elders' surnames too) come from the database.
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const std::vector<std::string> surnames = tools::listedSurnames(*db);
    auto surnameOf = [&](const std::string &name) -> std::optional<std::string> {
        return surname ? *surname : tools::surnameOfName(surnames, name);
    };
    const auto elders = avoidOption(args, ctx, surnames);
    if (!elders)
        return 2;
    const bool json = hasFlag(args, "--json");
    auto report = [&](const std::string &name, const std::string &s) {
        const auto q = quality::checkName(name, s);
        const auto p = profile::profileOf(name, s, *elders, &*db);
        return json ? jsonLine(q, p) : textReport(q, p);
    };
    if (*arg != "-") {
        const auto name = nameArgument(ctx, *arg);
        if (!name)
            return 1;
        const auto s = surnameOf(*name);
        if (!s)
            return 1;
        std::fputs(report(*name, *s).c_str(), ctx.out);
        return 0;
    }
    int status = 0;
    std::string line;
    bool failed = false;
    while (!std::ferror(ctx.out) && readStdinLine(line, ctx, failed)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        const auto name = nameArgument(ctx, line);
        if (!name) {
            status = 1;
            continue;
        }
        const auto s = surnameOf(*name);
        if (!s)
            return 1;
        std::fputs((report(*name, *s) + (json ? "" : "\n")).c_str(), ctx.out);
    }
    return failed ? 1 : status;
}

const bool registered = registerCommand(
    {"check",
     "check 姓名|- [--surname 姓] [--avoid 长辈姓名] [--db 文件] [--json]  平仄、谐音、生僻字、不宜用字、寓意与避讳",
     cmdCheck, "--surname= --db= --avoid= --json --help"});

} // namespace
} // namespace divuza::cli
