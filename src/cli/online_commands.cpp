// divuza-cli online: one online query, run as its button runs it, printing what each control
// would show afterwards.
#include "cli/commands.h"

#include "app/files.h"
#include "app/ini_file.h"
#include "net/online_queries.h"
#include "text/gbk.h"

#include <algorithm>

namespace divuza::cli {
namespace {

const char kUsage[] =
    "用法: divuza-cli online 查询 [键=值 …] [--config 文件] [--json]\n"
    "查询: constellation (my= other=), fingerprint (code=), baby-sex (name= age= month=),\n"
    "  blood-type (my= other=), number (number= kind=QQ号|手机号|其它号码), zodiac (my= other=),\n"
    "  birth-chart (surname= given= sex= year= month= day= hour= minute= variant=1|3),\n"
    "  horoscope (button=今日运程|明日运程|本周运程|本月运程|今年运程|今年爱情运势 sign=英文星座名),\n"
    "  dictionary (char=), surname-origin, same-name (name=)\n"
    "网站地址取自数据文件夹 divuza.ini 的 [网络] 一节（或 --config 指定的文件，GBK 或 UTF-8）。\n";

std::string lineFeeds(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

int cmdOnline(const Args &args, Context &ctx) {
    if (hasFlag(args, "--help") || hasFlag(args, "-h")) {
        std::fputs(kUsage, ctx.out);
        return 0;
    }
    const auto query = positionalArgument(args, {"--config", "--db"});
    const auto &names = net::onlineQueryNames();
    if (!query || std::find(names.begin(), names.end(), *query) == names.end()) {
        std::fprintf(ctx.err, "%s", query ? ("没有这个查询: " + *query + "\n").c_str() : kUsage);
        return 2;
    }
    net::QueryParams params;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--config" || a == "--db") {
            ++i;
            continue;
        }
        if (a.starts_with("--") || a == *query)
            continue;
        const size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(ctx.err, "参数应写成 键=值: %s\n", a.c_str());
            return 2;
        }
        const std::string key = a.substr(0, eq);
        const bool isName = key == "name" || key == "surname" || key == "given" || key == "score-surname";
        const auto value = isName ? nameArgument(ctx, a.substr(eq + 1)) : gbkArgument(ctx, a.substr(eq + 1));
        if (!value)
            return 2;
        params[a.substr(0, eq)] = *value;
    }

    const auto start = prepareData(ctx);
    if (!start)
        return 1;
    net::OnlineContext context;
    context.dataFolder = start->dataFolder;
    const std::string config = optionValue(args, "--config");
    std::optional<app::IniFile> ini;
    if (config.empty()) {
        ini = app::IniFile::load(start->dataFolder / app::kSettingsFile);
    } else {
        const auto bytes = app::readFileBytes(config);
        if (!bytes) {
            std::fprintf(ctx.err, "无法读取设置文件: %s\n", config.c_str());
            return 1;
        }
        // A file written by hand is usually UTF-8; the program's own is GBK (not valid UTF-8).
        ini = app::IniFile::parse(text::utf8ToGbk(*bytes).value_or(*bytes));
    }
    if (ini)
        context.sites = net::readSiteAddresses(*ini);
    std::optional<db::Database> db;
    if (*query == "dictionary") {
        db = openDatabase(args, ctx);
        if (!db)
            return 1;
        context.db = &*db;
    }

    const net::QueryOutcome o = net::runOnlineQuery(*query, params, context);
    if (!o.refusal.empty()) {
        std::fprintf(ctx.err, "%s\n", utf8(o.refusal).c_str());
        return 1;
    }
    if (hasFlag(args, "--json")) {
        std::string out = "{\"message\":" + (o.message.empty() ? std::string("null") : jsonString(o.message));
        out += ",\"display\":{";
        for (size_t i = 0; i < o.display.size(); ++i)
            out += (i ? "," : "") + jsonString(o.display[i].first) + ":" + jsonString(o.display[i].second);
        out += "},\"files\":{";
        for (size_t i = 0; i < o.files.size(); ++i)
            out += (i ? "," : "") + jsonString(o.files[i].first) + ":" +
                   jsonString(text::utf8ToGbk(o.files[i].second.string()).value_or(std::string()));
        out += "}";
        if (!o.address.empty())
            out += ",\"address\":" + jsonString(o.address);
        std::fprintf(ctx.out, "%s}\n", out.c_str());
    } else {
        for (const auto &[control, text] : o.display)
            std::fprintf(ctx.out, "%s:\n%s\n", utf8(control).c_str(), utf8(lineFeeds(text)).c_str());
        for (const auto &[name, file] : o.files)
            std::fprintf(ctx.out, "%s\t%s\n", utf8(name).c_str(), file.string().c_str());
        if (!o.address.empty())
            std::fprintf(ctx.out, "%s\n", o.address.c_str());
    }
    if (!o.message.empty()) {
        std::fprintf(ctx.err, "%s\n", utf8(o.message).c_str());
        return 1;
    }
    return 0;
}

const bool registered = registerCommand(
    {"online", "online 查询 [键=值 …] [--config 文件] [--json]  在线查询（星座、八字、字典等）", cmdOnline,
     "--config= --json --help"});

} // namespace
} // namespace divuza::cli
