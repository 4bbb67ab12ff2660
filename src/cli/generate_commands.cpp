// divuza-cli generate / combine: name generation runs as the window makes them.
#include "app/baby_profile.h"
#include "text/gbk_text.h"
#include "app/program_state.h"
#include "calendar/birth_chart.h"
#include "cli/commands.h"
#include "db/database.h"
#include "generation/engine.h"
#include "numerology/characters.h"
#include "quality/name_quality.h"

#include <cstdlib>
#include <random>

namespace divuza::cli {
namespace {

using generation::Mode;
using generation::NameCandidate;


void printRows(Context &ctx, const std::vector<NameCandidate> &rows, bool json) {
    if (json) {
        std::fprintf(ctx.out, "[");
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto &r = rows[i];
            std::fprintf(ctx.out,
                         "%s\n  {\"序号\": %zu, \"名字\": %s, \"汉字拼音\": %s, \"汉字五行\": %s, \"汉字笔画\": %s, "
                         "\"康熙笔画\": %s, \"五格\": %s, \"评分\": %d}",
                         i ? "," : "", i + 1, jsonString(r.fullName).c_str(), jsonString(r.pinyin).c_str(),
                         jsonString(r.elements).c_str(), jsonString(r.strokes).c_str(),
                         jsonString(r.kangxiStrokes).c_str(), jsonString(r.grids).c_str(), r.score);
        }
        std::fprintf(ctx.out, "%s]\n", rows.empty() ? "" : "\n");
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        std::fprintf(ctx.out, "%zu\t%s\t%s\t%s\t%s\t%s\t%s\t%d\n", i + 1, utf8(r.fullName).c_str(),
                     utf8(r.pinyin).c_str(), utf8(r.elements).c_str(), utf8(r.strokes).c_str(),
                     utf8(r.kangxiStrokes).c_str(), utf8(r.grids).c_str(), r.score);
    }
}

std::mt19937 makeRng(const Args &args) {
    const std::string seed = optionValue(args, "--seed");
    if (!seed.empty())
        return std::mt19937(static_cast<unsigned>(std::strtoul(seed.c_str(), nullptr, 10)));
    std::random_device rd;
    return std::mt19937(rd());
}

int refuse(Context &ctx, const std::string &gbkMessage) {
    std::fprintf(ctx.err, "%s\n", utf8(gbkMessage).c_str());
    return 1;
}

int cmdGenerate(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli generate --surname 姓 --sex 男|女 --length 2|3|4 --mode 经典|高分|明星 "
                        "[--fixed 字 --position 2|3|4] [--elements 金木…] [--auto-favourable \"YYYY-MM-DD HH\"] "
                        "[--attempts N] [--seed N] [--tone-pattern 平仄…]… [--no-bad-homophones] "
                        "[--common-chars-only] [--json] [--db 路径]\n";
    auto surname = gbkArgument(ctx, optionValue(args, "--surname"));
    auto fixed = gbkArgument(ctx, optionValue(args, "--fixed"));
    auto elements = gbkArgument(ctx, optionValue(args, "--elements"));
    if (!surname || !fixed || !elements)
        return 2;
    const std::string sex = optionValue(args, "--sex", "男");
    const std::string length = optionValue(args, "--length", "3");
    const std::string modeName = optionValue(args, "--mode", "经典");
    Mode mode = modeName == "经典" ? Mode::Classic
                : modeName == "高分" ? Mode::HighScore
                : modeName == "明星" ? Mode::Star
                                     : Mode::None;
    if (mode == Mode::None || (sex != "男" && sex != "女") || (length != "2" && length != "3" && length != "4")) {
        std::fprintf(ctx.err, "%s", usage);
        return 2;
    }

    app::BabyProfile p = app::BabyProfile::defaults();
    p.surname = *surname;
    p.male = sex == "男";
    p.nameLength = app::nameLengthText(std::atoi(length.c_str()));
    p.fixedOn = !fixed->empty();
    if (p.fixedOn) {
        p.fixedCharacter = *fixed;
        p.fixedPosition = optionValue(args, "--position", "2");
    }
    app::applySurnameElements(p, [](const std::string &ch) { return numerology::elementOf(ch); });
    for (size_t i = 0; i + 2 <= elements->size(); i += 2) {
        const int e = app::elementIndex(elements->substr(i, 2));
        if (e < 0) {
            std::fprintf(ctx.err, "--elements 只能包含 金木水火土\n");
            return 2;
        }
        p.elements[e] = true;
    }
    if (const auto r = app::checkProfile(p))
        return refuse(ctx, r->message);
    if (const std::string birth = optionValue(args, "--auto-favourable"); !birth.empty()) {
        // "YYYY-MM-DD HH": the favourable elements of that birth time tick their boxes.
        int y = 0, mo = 0, d = 0, h = -1;
        if (std::sscanf(birth.c_str(), "%d-%d-%d %d", &y, &mo, &d, &h) != 4) {
            std::fprintf(ctx.err, "--auto-favourable 的格式是 \"YYYY-MM-DD HH\"\n");
            return 2;
        }
        const std::string favourable = calendar::favourableFromBirthTexts(
            std::to_string(y), std::to_string(mo), std::to_string(d), std::to_string(h));
        if (favourable.empty()) {
            std::fprintf(ctx.err, "出生时间无效或超出历法范围: %s\n", birth.c_str());
            return 2;
        }
        p.autoMatch = true;
        app::applyAutoMatch(p, favourable);
    }
    if (const auto r = app::checkElementCount(p))
        return refuse(ctx, r->message);

    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const generation::RunShape shape{p.nameLength, p.male, mode == Mode::Star};
    generation::AttemptOptions options;
    options.mode = mode;
    options.surname = p.surname;
    options.fixedOn = p.fixedOn;
    options.fixedPosition = p.fixedPosition;
    options.fixedCharacter = p.fixedCharacter;
    options.elements = p.elements;
    // Name-quality options: --tone-pattern may be given several times.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--tone-pattern")
            continue;
        const auto pattern = i + 1 < args.size() ? gbkArgument(ctx, args[i + 1]) : std::optional<std::string>();
        if (!pattern || !quality::isTonePattern(*pattern)) {
            std::fprintf(ctx.err, "--tone-pattern 只能由“平”“仄”组成，例如 仄平平\n");
            return 2;
        }
        options.quality.tonePatterns.push_back(*pattern);
    }
    options.quality.noBadHomophones = hasFlag(args, "--no-bad-homophones");
    options.quality.commonCharsOnly = hasFlag(args, "--common-chars-only");
    const std::string attemptsText = optionValue(args, "--attempts");
    const long attempts = attemptsText.empty() ? (mode == Mode::Classic ? 5000 : 2000)
                                               : std::strtol(attemptsText.c_str(), nullptr, 10);
    std::mt19937 rng = makeRng(args);
    std::vector<NameCandidate> rows;
    db::Database::Transaction tx(*db);
    for (long j = 0; j < attempts; ++j) {
        auto result = generation::generateAttempt(shape, options, rng);
        if (result.settingsError)
            return refuse(ctx, *result.settingsError);
        if (!result.candidate)
            continue;
        generation::scoreAndStore(*db, *result.candidate);
        rows.push_back(std::move(*result.candidate));
    }
    if (!tx.commit()) {
        std::fprintf(ctx.err, "保存名字失败: %s\n", db->lastError().c_str());
        return 1;
    }
    printRows(ctx, rows, hasFlag(args, "--json"));
    return 0;
}

int cmdCombine(const Args &args, Context &ctx) {
    auto surname = gbkArgument(ctx, optionValue(args, "--surname"));
    auto chars = gbkArgument(ctx, optionValue(args, "--chars"));
    if (!surname || !chars)
        return 2;
    if (text::withoutSpaces(*surname).empty()) {
        std::fprintf(ctx.err, "用法: divuza-cli combine --surname 姓 --chars 文字 [--json] [--db 路径]\n");
        return 2;
    }
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    std::vector<NameCandidate> rows;
    db::Database::Transaction tx(*db);
    for (const auto &name : generation::combinationNames(*surname, generation::combinationCharacters(*chars))) {
        rows.push_back(generation::scoreName(name, *surname, Mode::Combination));
        generation::scoreAndStore(*db, rows.back());
    }
    tx.commit();
    printRows(ctx, rows, hasFlag(args, "--json"));
    return 0;
}

const bool registered =
    registerCommand({"generate",
                     "generate --surname 姓 --sex 男|女 --length 2|3|4 --mode 经典|高分|明星 [...]  生成名字并存入数据库",
                     cmdGenerate}) &&
    registerCommand({"combine", "combine --surname 姓 --chars 文字 [--json]   组合模式取名", cmdCombine});

} // namespace
} // namespace divuza::cli
