#include "cli/commands.h"

#include "app/embedded_assets.h"
#include "app/files.h"
#include "app/packed_data.h"
#include "app/startup.h"
#include "calendar/birth_chart.h"
#include "db/database.h"
#include "db/schema.h"
#include "text/gbk.h"
#include "text/gbk_text.h"
#include "text/line_reader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace divuza::cli {
namespace {

constexpr int kWriterWaitMilliseconds = 2 * 60 * 1000;

std::map<std::string, CommandInfo> &registry() {
    static std::map<std::string, CommandInfo> r;
    return r;
}

// The first "--" option that the list does not name, or one that takes a value and has none
// (see CommandInfo::options); empty when every option is known and complete.
std::optional<std::string> badOption(const Args &args, const char *options) {
    if (!options)
        return std::nullopt;
    const std::string known = std::string(" ") + options + " ";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a.rfind("--", 0) != 0 || a == "--")
            continue;
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        if (known.find(" " + name + "= ") != std::string::npos) {
            if (eq != std::string::npos)
                continue;
            if (i + 1 >= args.size())
                return "选项 " + name + " 缺少取值";
            ++i; // its value follows
        } else if (eq != std::string::npos || known.find(" " + name + " ") == std::string::npos) {
            return "未知选项: " + name;
        }
    }
    return std::nullopt;
}

int usage(Context &ctx) {
    std::fprintf(ctx.out, "用法: divuza-cli <命令> [参数]\n\n命令:\n");
    std::fprintf(ctx.out, "  --version              显示版本\n");
    std::fprintf(ctx.out, "  --help-all             列出每个命令及其全部选项\n");
    for (const auto &[name, info] : registry())
        std::fprintf(ctx.out, "  %s\n", info.usage);
    return 0;
}

// Every command with the options it accepts ("--surname 值" takes a value): the man page and the
// shell completion are generated from this, so a new command appears in both by itself.
int usageAll(Context &ctx) {
    std::fprintf(ctx.out, "用法: divuza-cli <命令> [参数]\n\n"
                          "每个命令都接受 --help。命令与选项:\n\n");
    for (const auto &[name, info] : registry()) {
        std::fprintf(ctx.out, "  %s\n", info.usage);
        std::string shown;
        std::string list = info.options ? info.options : "";
        for (size_t at = 0; at < list.size();) {
            const size_t end = std::min(list.find(' ', at), list.size());
            std::string option = list.substr(at, end - at);
            at = end + 1;
            if (option.empty() || option == "--help")
                continue;
            if (option.back() == '=')
                option = option.substr(0, option.size() - 1) + " 值";
            shown += (shown.empty() ? "" : "  ") + option;
        }
        if (!shown.empty())
            std::fprintf(ctx.out, "      选项: %s\n", shown.c_str());
    }
    return 0;
}

int cmdPaths(const Args &, Context &ctx) {
    const auto start = prepareData(ctx);
    if (!start)
        return 1;
    std::fprintf(ctx.out, "%s\n%s\n", start->dataFolder.string().c_str(), start->databaseFile.string().c_str());
    return 0;
}

int packOrUnpack(const Args &args, Context &ctx, bool packing) {
    if (args.size() != 2) {
        std::fprintf(ctx.err, "用法: divuza-cli %s 输入文件 输出文件\n", packing ? "pack" : "unpack");
        return 2;
    }
    const auto read = app::readFileBytes(args[0]);
    if (!read) {
        std::fprintf(ctx.err, "无法读取文件: %s\n", args[0].c_str());
        return 1;
    }
    const std::string &in = *read;
    const std::string out = packing ? app::pack(in) : app::unpack(in);
    if (!packing && out.empty() && !in.empty()) {
        std::fprintf(ctx.err, "不是有效的压缩数据: %s\n", args[0].c_str());
        return 1;
    }
    if (!app::writeFileBytes(args[1], out)) {
        std::fprintf(ctx.err, "无法写入文件: %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

const bool registered = registerCommand({"paths", "paths                  显示数据文件夹与数据库路径", cmdPaths}) &&
                        registerCommand({"pack", "pack 输入 输出          把文件压缩成数据包",
                                         [](const Args &a, Context &c) { return packOrUnpack(a, c, true); }}) &&
                        registerCommand({"unpack", "unpack 输入 输出        解开数据包",
                                         [](const Args &a, Context &c) { return packOrUnpack(a, c, false); }});

} // namespace

bool registerCommand(CommandInfo info) {
    registry()[info.name] = std::move(info);
    return true;
}

std::optional<app::StartResult> prepareData(Context &ctx) {
    // The refusal to run from inside the temporary folder belongs to the app's first start only.
    const auto program = app::programFolder();
    const auto result = app::firstStart(program, app::rootsFromEnvironment(), app::packedDatabase());
    if (!result.movedAside.empty())
        std::fprintf(ctx.err, "数据库文件无法读取，已改名保存为 %s，并写入了新的数据库\n",
                     result.movedAside.string().c_str());
    static bool toldOutdated = false; // once, however often a command prepares the data
    if (result.database == app::DatabaseState::Outdated && !toldOutdated) {
        std::fprintf(ctx.err, "%s\n", utf8(result.error).c_str());
        toldOutdated = true;
    }
    if (result.database == app::DatabaseState::Failed) {
        std::fprintf(ctx.err, "无法打开数据库: %s: %s\n", result.databaseFile.string().c_str(),
                     utf8(result.error).c_str());
        return std::nullopt;
    }
    return result;
}

std::string utf8(std::string_view gbk) {
    return text::gbkToUtf8(gbk);
}

std::string jsonString(std::string_view gbk) {
    return jsonUtf8String(text::gbkToUtf8(gbk));
}

std::string jsonUtf8String(std::string_view utf8Text) {
    std::string out = "\"";
    for (char c : utf8Text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::optional<std::string> gbkArgument(Context &ctx, const std::string &utf8Text) {
    if (auto g = text::utf8ToGbk(utf8Text))
        return g;
    std::fprintf(ctx.err, "“%s”不在 GBK 字符集中，本软件无法处理。\n", text::firstNonGbkCharacter(utf8Text).c_str());
    return std::nullopt;
}

std::optional<db::Database> openDatabase(const Args &args, Context &ctx) {
    std::string path = optionValue(args, "--db");
    if (path.empty()) {
        const auto start = prepareData(ctx);
        if (!start)
            return std::nullopt;
        path = start->databaseFile.string();
    } else if (!std::filesystem::exists(path)) {
        // A new file starts as a copy of the shipped database, as the data folder's does.
        if (!app::writeFileBytes(path, app::unpack(app::packedDatabase()))) {
            std::fprintf(ctx.err, "无法写入数据库文件: %s\n", path.c_str());
            return std::nullopt;
        }
    }
    std::string error;
    auto db = db::Database::open(path, &error);
    // A writer waits for another program's batch to be stored (20,000 rows of generate or combine
    // take seconds, longer on a busy machine) instead of giving up after the usual two seconds.
    if (db)
        db->setBusyTimeout(kWriterWaitMilliseconds);
    if (!db)
        std::fprintf(ctx.err, "无法打开数据库 %s: %s\n", path.c_str(), error.c_str());
    else if (!optionValue(args, "--db").empty())
        db::ensureIndexes(*db); // the data folder's file got them at the start; a read-only one reads without
    return db;
}

std::optional<std::string> positionalArgument(const Args &args, std::initializer_list<const char *> valued) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        bool takesValue = false;
        for (const char *v : valued)
            takesValue = takesValue || a == v;
        if (takesValue) {
            ++i;
            continue;
        }
        if (a.rfind("--", 0) != 0)
            return a;
    }
    return std::nullopt;
}

bool hasFlag(const Args &args, const std::string &flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

std::string optionValue(const Args &args, const std::string &option, const std::string &fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option)
            return args[i + 1];
    const std::string prefix = option + "=";
    for (const auto &a : args)
        if (a.rfind(prefix, 0) == 0)
            return a.substr(prefix.size());
    return fallback;
}

namespace {

bool validDate(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1)
        return false;
    const calendar::GregorianDate back = calendar::dateFromDays1901(calendar::daysSince1901(y, m, d));
    return back.year == y && back.month == m && back.day == d;
}

} // namespace

bool parseMoment(const std::string &s, calendar::DateTime &t, bool needTime, bool allowTime) {
    t = calendar::DateTime{};
    int n = 0;
    int got = 0;
    // The usual form, exactly "YYYY-MM-DD" and no further digit, is read here; anything else
    // goes through sscanf (which also takes signs, blanks and other widths), with the same result.
    const auto digit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    if (digit(0) && digit(1) && digit(2) && digit(3) && s.size() >= 10 && s[4] == '-' && digit(5) && digit(6) &&
        s[7] == '-' && digit(8) && digit(9) && !digit(10)) {
        const auto at = [&s](size_t i) { return s[i] - '0'; };
        t.year = at(0) * 1000 + at(1) * 100 + at(2) * 10 + at(3);
        t.month = at(5) * 10 + at(6);
        t.day = at(8) * 10 + at(9);
        n = 10;
        got = 3;
    } else {
        got = std::sscanf(s.c_str(), "%d-%d-%d%n", &t.year, &t.month, &t.day, &n);
    }
    if (got != 3 || !validDate(t.year, t.month, t.day))
        return false;
    std::string rest = s.substr(static_cast<size_t>(n));
    const auto first = rest.find_first_not_of(" \t");
    rest = first == std::string::npos ? std::string() : rest.substr(first);
    if (rest.empty())
        return !needTime;
    if (!allowTime)
        return false;
    int *fields[] = {&t.hour, &t.minute, &t.second};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= rest.size() || rest[at] != ':')
                break;
            ++at;
        }
        int used = 0;
        if (at >= rest.size() || rest[at] < '0' || rest[at] > '9' ||
            std::sscanf(rest.c_str() + at, "%d%n", fields[i], &used) != 1)
            return false;
        at += static_cast<size_t>(used);
    }
    if (rest.find_first_not_of(" \t", at) != std::string::npos)
        return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::optional<std::string> favourableOfBirthOption(Context &ctx, const std::string &option, const std::string &text) {
    calendar::DateTime t;
    if (!parseMoment(text, t, true, true) || t.second != 0) {
        std::fprintf(ctx.err, "%s 的格式是 \"YYYY-MM-DD HH\"（或 HH:MM）: %s\n", option.c_str(), text.c_str());
        return std::nullopt;
    }
    // The hour picks the 时辰; minutes within it do not move the chart's pillars.
    std::string favourable = calendar::favourableFromBirthTexts(std::to_string(t.year), std::to_string(t.month),
                                                                std::to_string(t.day), std::to_string(t.hour));
    if (favourable.empty()) {
        std::fprintf(ctx.err, "出生时间无效或超出历法范围: %s\n", text.c_str());
        return std::nullopt;
    }
    return favourable;
}

bool readStdinLine(std::string &line, Context &ctx, bool &failed) {
    static size_t lineNumber = 0;
    while (true) {
        const text::LineRead read = text::readBoundedLine(stdin, line);
        if (read == text::LineRead::End)
            return false;
        ++lineNumber;
        if (read == text::LineRead::Line)
            return true;
        // One error line for the over-long line; the batch goes on with the next one.
        std::fprintf(ctx.err, "第 %zu 行超过 %zu 字节，已跳过\n", lineNumber, text::kMaxBatchLineBytes);
        failed = true;
    }
}

std::optional<std::string> nameArgument(Context &ctx, const std::string &utf8Text) {
    if (utf8Text.find('\0') != std::string::npos) {
        std::fprintf(ctx.err, "名字中不能有空字符 (NUL)\n");
        return std::nullopt;
    }
    auto gbk = gbkArgument(ctx, utf8Text);
    if (gbk && text::characterCount(*gbk) > text::kMaxNameCharacters) {
        std::fprintf(ctx.err, "名字最多 %zu 个字，这个有 %zu 个\n", text::kMaxNameCharacters,
                     text::characterCount(*gbk));
        return std::nullopt;
    }
    return gbk;
}

std::optional<std::string> fullNameArgument(Context &ctx, const std::string &utf8Text) {
    const auto gbk = nameArgument(ctx, utf8Text);
    if (!gbk)
        return std::nullopt;
    std::string name = text::withoutSpaces(*gbk);
    if (name.size() < 4 || !text::isChineseCharacters(name)) {
        std::fprintf(ctx.err, "不是完整的中文姓名: %s\n", utf8Text.c_str());
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> surnameOption(const Args &args, Context &ctx) {
    const std::string s = optionValue(args, "--surname");
    if (s.empty())
        return std::string();
    const auto g = nameArgument(ctx, s);
    if (!g)
        return std::nullopt;
    std::string surname = text::withoutSpaces(*g);
    if (!text::isChineseCharacters(surname)) {
        std::fprintf(ctx.err, "--surname 应为汉字姓氏: %s\n", s.c_str());
        return std::nullopt;
    }
    return surname;
}

int forEachStdinLine(Context &ctx, bool oneLine, const std::function<int(const std::string &, Context &)> &one) {
    int rc = 0;
    std::string line;
    bool failed = false;
    // Output that can no longer be written ends the batch: main() reports it.
    while (!std::ferror(ctx.out) && readStdinLine(line, ctx, failed)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (!oneLine) {
            if (one(line, ctx) != 0)
                rc = 1;
            continue;
        }
        char *buf = nullptr;
        size_t len = 0;
        FILE *mem = open_memstream(&buf, &len);
        if (!mem)
            return 1;
        Context sub{mem, ctx.err};
        if (one(line, sub) != 0)
            rc = 1;
        std::fclose(mem);
        std::string answer(buf, len);
        std::free(buf);
        std::erase(answer, '\n');
        if (!answer.empty()) {
            answer += '\n';
            std::fwrite(answer.data(), 1, answer.size(), ctx.out);
        }
    }
    return failed ? 1 : rc;
}

int run(const Args &args, FILE *out, FILE *err) {
    (void)registered;
    Context ctx{out, err};
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return usage(ctx);
    if (args[0] == "--help-all")
        return usageAll(ctx);
    if (args[0] == "--version") {
        std::fprintf(out, "divuza-cli %s (数据版本 %d)\n", DIVUZA_VERSION, DIVUZA_DATA_VERSION);
        return 0;
    }
    auto it = registry().find(args[0]);
    if (it == registry().end()) {
        std::fprintf(err, "未知命令: %s\n", args[0].c_str());
        usage(ctx);
        return 2;
    }
    const Args rest(args.begin() + 1, args.end());
    // A command that prints a help of its own lists "--help" among its options.
    const bool ownHelp =
        !it->second.options || (std::string(" ") + it->second.options + " ").find(" --help ") != std::string::npos;
    if (!ownHelp && !rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
        std::fprintf(out, "用法: divuza-cli %s\n", it->second.usage);
        return 0;
    }
    if (const auto bad = badOption(rest, it->second.options)) {
        std::fprintf(err, "%s（divuza-cli %s --help 查看用法）\n", bad->c_str(), args[0].c_str());
        return 2;
    }
    return it->second.run(rest, ctx);
}

} // namespace divuza::cli
