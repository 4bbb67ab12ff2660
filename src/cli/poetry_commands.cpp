// divuza-cli poetry / poem-lines / verse-names: the poetry window's pairing, a poem's tick-box
// lines, and names drawn from single verse lines.
#include "app/program_state.h"
#include "cli/commands.h"
#include "cli/profile_json.h"
#include "db/database.h"
#include "generation/poetry.h"
#include "numerology/characters.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"
#include "text/gbk_text.h"
#include "tools/poem_query.h"
#include "tools/surname_origin.h"

#include <cerrno>
#include <cstdlib>
#include <random>

namespace divuza::cli {
namespace {

using generation::NameCandidate;

bool wantsHelp(const Args &args, Context &ctx, const char *usage) {
    if (!hasFlag(args, "--help"))
        return false;
    std::fprintf(ctx.out, "%s", usage);
    return true;
}

int bad(Context &ctx, const char *usage) {
    std::fprintf(ctx.err, "%s", usage);
    return 2;
}

// A whole non-negative number, or nothing.
std::optional<long> number(const std::string &text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return std::nullopt;
    return std::strtol(text.c_str(), nullptr, 10);
}

int cmdPoetry(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli poetry --surname 姓 --chars 文字 [--no-quality-filter] [--any-pairing] [--avoid 长辈姓名,…] "
                        "[--db 路径] [--json]\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    auto chars = gbkArgument(ctx, optionValue(args, "--chars"));
    if (!surname || !chars)
        return 2;
    if (text::withoutSpaces(*surname).empty())
        return bad(ctx, usage);
    const auto characters = generation::combinationCharacters(*chars);
    if (characters.empty()) {
        std::fprintf(ctx.err, "您没有选择诗词！\n");
        return 1;
    }
    if (tooManyCharacters(ctx, characters.size()))
        return 2;
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const auto elders = avoidOption(args, ctx);
    if (!elders)
        return 2;
    // Names are made, stored and printed a batch at a time: a committed batch is shown, a failed one never.
    RowPrinter printer(ctx, hasFlag(args, "--json"));
    std::atomic<bool> cancel{false};
    const std::string bareSurname = text::withoutSpaces(*surname);
    const bool qualityFilter = !hasFlag(args, "--no-quality-filter");
    const bool anyPairing = hasFlag(args, "--any-pairing");
    size_t unpaired = 0;
    const auto run = generation::runPoetryPairs(
        &*db, *surname, characters, cancel, 2000,
        [&](std::vector<NameCandidate> &&batch, size_t) {
            for (const auto &row : batch)
                printer.print(row);
        },
        [&](const std::string &name) {
            const std::string given = profile::givenNameOf(name, *surname);
            if ((qualityFilter && quality::hasFault(name, bareSurname)) ||
                !generation::passesProfileOptions(given, true, true, *elders))
                return true;
            const bool unpairedName = !anyPairing && !quality::pairsWell(given);
            unpaired += unpairedName;
            return unpairedName;
        });
    printer.finish();
    sayUnpaired(ctx, unpaired);
    if (!run.error.empty()) {
        std::fprintf(ctx.err, "%s\n", utf8(run.error).c_str());
        return 1;
    }
    return 0;
}

int cmdPoemLines(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli poem-lines --title 诗名 [--poet 诗人] [--db 路径]\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    auto title = gbkArgument(ctx, optionValue(args, "--title"));
    auto poet = gbkArgument(ctx, optionValue(args, "--poet"));
    if (!title || !poet)
        return 2;
    if (title->empty())
        return bad(ctx, usage);
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const auto poem = tools::poemOf(*db, *poet, *title);
    if (!poem) {
        std::fprintf(ctx.err, "找不到这首诗词: %s\n", optionValue(args, "--title").c_str());
        return 1;
    }
    for (const auto &row : generation::poemGrid(poem->verse)) {
        std::string line;
        for (const auto &c : row)
            line += c;
        std::fprintf(ctx.out, "%s\n", utf8(line).c_str());
    }
    return 0;
}

int cmdVerseNames(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli verse-names --surname 姓 --sex 男|女 [--collection 诗经|楚辞|唐诗|宋词|全部] "
                        "[--floor N] [--count N] [--seed N] [--avoid 长辈姓名,…] [--any-pairing] [--json] [--db 路径]\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    auto collectionText = gbkArgument(ctx, optionValue(args, "--collection", "全部"));
    if (!surname || !collectionText)
        return 2;
    const std::string sex = optionValue(args, "--sex");
    const auto collection = generation::collectionFromText(*collectionText);
    const auto floor = number(optionValue(args, "--floor", "85"));
    const auto count = number(optionValue(args, "--count", "30"));
    const std::string seedText = optionValue(args, "--seed");
    const auto seed = seedText.empty() ? std::optional<long>(std::random_device{}() & 0x7fffffff) : number(seedText);
    if (text::withoutSpaces(*surname).empty() || (sex != "男" && sex != "女") || !collection || !floor ||
        *floor > 100 || !count || !seed)
        return bad(ctx, usage);

    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    auto elders = avoidOption(args, ctx, tools::listedSurnames(*db));
    if (!elders)
        return 2;
    generation::VerseNameOptions o;
    o.elders = std::move(*elders);
    o.anyPairing = hasFlag(args, "--any-pairing");
    o.surname = *surname;
    o.male = sex == "男";
    o.collection = *collection;
    o.floor = static_cast<int>(*floor);
    o.count = static_cast<size_t>(*count);
    o.seed = static_cast<uint32_t>(*seed);
    const auto names = generation::verseNames(*db, o);

    std::vector<NameCandidate> rows;
    {
        std::lock_guard lock(app::programLock());
        db::Database::Transaction tx(*db);
        for (const auto &n : names) {
            generation::scoreAndStore(*db, n.candidate);
            rows.push_back(n.candidate);
        }
        if (!tx.commit()) {
            std::fprintf(ctx.err, "保存名字失败: %s\n", db->lastError().c_str());
            return 1;
        }
    }
    const bool json = hasFlag(args, "--json");
    printNameRows(ctx, rows, json, [&](size_t i) {
        const auto &n = names[i];
        std::string line = n.line;
        if (!json) {
            // The terminal marks the two characters; JSON keeps the plain line.
            const auto pieces = numerology::splitCharacters(n.line);
            line.clear();
            for (size_t k = 0; k < pieces.size(); ++k)
                line += (k == n.first || k == n.second) ? "\xA1\xBE" + pieces[k] + "\xA1\xBF" : pieces[k];
        }
        return std::vector<std::pair<std::string, std::string>>{
            {"出处", generation::sourceTitle({n.poet, n.title, n.line})}, {"诗句", line}};
    });
    return 0;
}

const bool registered =
    registerCommand({"poetry",
                     "poetry --surname 姓 --chars 文字 [--no-quality-filter] [--avoid 长辈姓名] [--json]   "
                     "诗词模式: 所选汉字两两组合成名",
                     cmdPoetry, "--surname= --chars= --no-quality-filter --any-pairing --avoid= --json --db= --help"}) &&
    registerCommand({"poem-lines", "poem-lines --title 诗名 [--poet 诗人]   诗词按句拆开后的选字行", cmdPoemLines,
                     "--title= --poet= --db= --help"}) &&
    registerCommand(
        {"verse-names", "verse-names --surname 姓 --sex 男|女 [--collection 诗经|楚辞|唐诗|宋词|全部] [...]  诗句取名",
         cmdVerseNames,
                         "--surname= --sex= --collection= --floor= --count= --seed= --avoid= --any-pairing --json --db= --help"});

} // namespace
} // namespace divuza::cli
