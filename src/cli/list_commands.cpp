// divuza-cli report / export / favourites: the score report, the exports and the favourites as
// the windows make them.
#include "app/baby_profile.h"
#include "app/files.h"
#include "app/ini_file.h"
#include "app/program_state.h"
#include "cli/commands.h"
#include "db/database.h"
#include "lists/export.h"
#include "lists/favourites.h"
#include "lists/name_rows.h"
#include "numerology/characters.h"
#include "numerology/score_report.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

namespace divuza::cli {
namespace {

namespace fs = std::filesystem;

/// The arguments that are neither options nor their values.
Args positional(const Args &args) {
    static const char *const withValue[] = {"--surname", "--out", "--mode", "--format", "--db"};
    Args out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0) {
            for (const char *o : withValue)
                if (args[i] == o)
                    ++i;
            continue;
        }
        out.push_back(args[i]);
    }
    return out;
}

struct Data {
    app::StartResult start;
    db::Database db;
};

std::optional<Data> openData(const Args &args, Context &ctx) {
    auto start = prepareData(ctx);
    if (!start)
        return std::nullopt;
    // The same database as every command: --db (a missing file starts as the shipped copy), else the data folder's.
    auto db = openDatabase(args, ctx);
    if (!db)
        return std::nullopt;
    return Data{std::move(*start), std::move(*db)};
}

/// The surname of a full name: --surname, else the longer of the baby's saved surname (when the
/// name starts with it) and the longest surname of the surname table that begins the name.
std::optional<std::string> surnameFor(const Args &args, Context &ctx, Data &data, const std::string &fullName) {
    const std::string given = optionValue(args, "--surname");
    if (!given.empty())
        return nameArgument(ctx, given);
    std::string surname = tools::surnameOfName(data.db, fullName);
    if (auto ini = app::IniFile::load(data.start.dataFolder / app::kSettingsFile)) {
        const std::string saved = text::withoutSpaces(app::savedSurname(*ini));
        if (saved.size() > surname.size() && saved.size() < fullName.size() && fullName.rfind(saved, 0) == 0)
            surname = saved;
    }
    return surname;
}

int cmdReport(const Args &args, Context &ctx) {
    const Args names = positional(args);
    if (names.size() != 1) {
        std::fprintf(ctx.err, "用法: divuza-cli report 全名 [--surname 姓] [--out 目录] [--condensed]\n");
        return 2;
    }
    const auto fullName = nameArgument(ctx, names[0]);
    if (!fullName)
        return 2;
    auto data = openData(args, ctx);
    if (!data)
        return 1;
    const auto surname = surnameFor(args, ctx, *data, text::withoutSpaces(*fullName));
    if (!surname)
        return 2;
    const fs::path folder = optionValue(args, "--out", data->start.dataFolder.string());
    const auto report = numerology::buildScoreReport(&data->db, folder, *fullName, *surname,
                                                     tools::lookupSurnameOrigin(data->db, *surname));
    if (!report) {
        std::fprintf(ctx.err, "名字至少要有两个字\n");
        return 1;
    }
    if (!report->pagesWritten) {
        std::fprintf(ctx.err, "无法写入评分页面: %s\n", folder.string().c_str());
        return 1;
    }
    const fs::path page =
        folder / (hasFlag(args, "--condensed") ? numerology::kCondensedReportFile : numerology::kFullReportFile);
    std::fprintf(ctx.out, "%s\n", page.string().c_str());
    // Why the score is what it is, and the notes on reading and characters.
    std::string deductions;
    for (const char c : utf8(report->deductions))
        deductions += c == '-' ? std::string("\u2212") : std::string(1, c);
    std::fprintf(ctx.out, "评分\t%s\n扣分\t%s\n", report->score ? std::to_string(*report->score).c_str() : "",
                 deductions.c_str());
    for (const std::string &note : report->quality.notes)
        std::fprintf(ctx.out, "提示\t%s\n", utf8(note).c_str());
    return 0;
}

int cmdExport(const Args &args, Context &ctx) {
    const std::string format = optionValue(args, "--format");
    const std::string out = optionValue(args, "--out");
    const auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    const auto mode = gbkArgument(ctx, optionValue(args, "--mode"));
    if (!surname || !mode)
        return 2;
    const std::string modeName = optionValue(args, "--mode");
    const bool knownMode = modeName.empty() || modeName == "经典" || modeName == "高分" || modeName == "明星" ||
                           modeName == "组合" || modeName == "诗词";
    if (out.empty() || text::withoutSpaces(*surname).empty() || !knownMode ||
        (format != "csv" && format != "txt" && format != "xlsx")) {
        std::fprintf(ctx.err, "用法: divuza-cli export --surname 姓 [--mode 经典|高分|明星|组合|诗词] "
                              "--format csv|txt|xlsx --out 文件\n");
        return 2;
    }
    auto data = openData(args, ctx);
    if (!data)
        return 1;
    if (const auto refusal = lists::prepareExportTarget(out)) {
        std::fprintf(ctx.err, "%s: %s\n", utf8(*refusal).c_str(), out.c_str());
        return 1;
    }
    // Streamed from the database into a temporary file: a failed read never replaces the user's file.
    const auto outcome = lists::exportStoredNames(data->db, {*surname, *mode, {}, {}},
                                                  format == "xlsx"  ? lists::ExportFormat::Workbook
                                                  : format == "csv" ? lists::ExportFormat::Csv
                                                                    : lists::ExportFormat::FixedWidth,
                                                  out);
    if (outcome.readFailed) {
        std::fprintf(ctx.err, "%s: %s\n",
                     data->db.lastFailureIsDamage() ? "数据库已损坏，未导出（原文件保持不变）" : "读取数据库失败",
                     data->db.lastError().c_str());
        return 1;
    }
    if (!outcome.written) {
        std::fprintf(ctx.err, "无法写入文件: %s\n", out.c_str());
        return 1;
    }
    std::fprintf(ctx.out, "导出成功: %lld 个名字 -> %s\n", static_cast<long long>(outcome.rows), out.c_str());
    return 0;
}

int cmdFavourites(const Args &args, Context &ctx) {
    const Args words = positional(args);
    const std::string action = words.empty() ? "list" : words[0];
    const bool needsName = action == "add" || action == "remove" || action == "remove-surname";
    if ((action != "list" && !needsName) || words.size() != (needsName                            ? 2u
                                                             : action == "list" && !words.empty() ? 1u
                                                                                                  : 0u)) {
        std::fprintf(ctx.err, "用法: divuza-cli favourites [add 全名 [--surname 姓] | list [--surname 姓] [--json] | "
                              "remove 全名 | remove-surname 姓]\n");
        return 2;
    }
    auto data = openData(args, ctx);
    if (!data)
        return 1;
    if (action == "list") {
        const auto surname = nameArgument(ctx, optionValue(args, "--surname"));
        if (!surname)
            return 2;
        const auto entries = lists::favouriteEntries(data->db, *surname);
        if (hasFlag(args, "--json")) {
            std::fprintf(ctx.out, "[");
            for (size_t i = 0; i < entries.size(); ++i) {
                const auto page = lists::favouritePage(data->db, data->start.dataFolder, entries[i]);
                std::fprintf(ctx.out, "%s\n  {\"名字\": %s, \"页面\": %s}", i ? "," : "",
                             jsonString(lists::entryName(entries[i])).c_str(),
                             jsonUtf8String(page ? page->string() : std::string()).c_str());
            }
            std::fprintf(ctx.out, "%s]\n", entries.empty() ? "" : "\n");
        } else {
            for (const auto &e : entries)
                std::fprintf(ctx.out, "%s\n", utf8(e).c_str());
        }
        return 0;
    }
    const auto name = nameArgument(ctx, words[1]);
    if (!name)
        return 2;
    const std::string fullName = text::withoutSpaces(*name);
    if (action == "remove-surname") {
        if (fullName.empty()) {
            std::fprintf(ctx.err, "请给出姓氏\n");
            return 2;
        }
        const int removed = lists::removeSurnameFavourites(data->db, fullName);
        if (data->db.lastStatementFailed()) {
            std::fprintf(ctx.err, "删除失败: %s\n", data->db.lastError().c_str());
            return 1;
        }
        std::fprintf(ctx.out, "已删除姓%s的自选名字 (%d 条)\n", utf8(fullName).c_str(), removed);
        return 0;
    }
    if (action == "add") {
        if (!text::isChineseCharacters(fullName)) {
            std::fprintf(ctx.err, "名字只能由汉字组成: %s\n", words[1].c_str());
            return 2;
        }
        const auto surname = surnameFor(args, ctx, *data, fullName);
        if (!surname)
            return 2;
        const auto file =
            lists::addFavourite(data->db, data->start.dataFolder, fullName, numerology::namePinyin(fullName, *surname),
                                *surname, tools::lookupSurnameOrigin(data->db, *surname));
        if (!file) {
            std::fprintf(ctx.err, "未能加入自选: %s\n", words[1].c_str());
            return 1;
        }
        std::fprintf(ctx.out, "名字  %s  加入成功！\n", utf8(fullName).c_str());
        return 0;
    }
    int removed = 0;
    const auto entries = lists::favouriteEntries(data->db, {});
    bool failed = data->db.lastStatementFailed();
    for (const auto &entry : entries)
        if (!failed && (entry == fullName || lists::entryName(entry) == fullName)) {
            const auto n = lists::removeFavourite(data->db, data->start.dataFolder, entry);
            failed = !n;
            removed += n.value_or(0);
        }
    if (failed) {
        std::fprintf(ctx.err, "删除失败: %s\n",
                     utf8(db::failureText(data->db.lastErrorCode(), data->db.lastError())).c_str());
        return 1;
    }
    if (removed == 0) {
        std::fprintf(ctx.err, "自选列表中没有 %s\n", utf8(fullName).c_str());
        return 1;
    }
    std::fprintf(ctx.out, "已删除 %s (%d 条)\n", utf8(fullName).c_str(), removed);
    return 0;
}

const bool registered = [] {
    registerCommand({"report",
                     "report 全名 [--surname 姓] [--out 目录] [--condensed]   写出名字评分页面(GBK)并显示其路径",
                     cmdReport, "--surname= --out= --condensed --db="});
    registerCommand(
        {"export",
         "export --surname 姓 [--mode 模式] --format csv|txt|xlsx --out 文件   导出已生成的名字(评分高的在前)",
         cmdExport, "--surname= --mode= --format= --out= --db="});
    registerCommand({"favourites",
                     "favourites [add 全名 | list | remove 全名 | remove-surname 姓] [--surname 姓] [--json]   "
                     "管理自选名字",
                     cmdFavourites, "--surname= --json --db="});
    return true;
}();

} // namespace
} // namespace divuza::cli
