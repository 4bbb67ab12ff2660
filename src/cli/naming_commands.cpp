// divuza-cli english / nickname / verse: the English-name and nickname tools.
#include "cli/commands.h"

#include "tools/english_names.h"
#include "tools/nicknames.h"

#include <cstdlib>
#include <random>

namespace divuza::cli {
namespace {

bool wantsHelp(const Args &args, Context &ctx, const char *usage) {
    if (!hasFlag(args, "--help") && !hasFlag(args, "-h"))
        return false;
    std::fprintf(ctx.out, "%s", usage);
    return true;
}

int fail(Context &ctx, const char *message) {
    std::fprintf(ctx.err, "%s\n", message);
    return 2;
}

// An option that must carry a value when it is present.
bool missingValue(const Args &args, const char *option) {
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] == option && (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0))
            return true;
    return false;
}

int cmdEnglish(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli english 名字 --sex 男|女 [--json]\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    const std::string sex = optionValue(args, "--sex");
    if (sex != "男" && sex != "女")
        return fail(ctx, "请用 --sex 男 或 --sex 女 选择性别");
    const std::string given = positionalArgument(args, {"--sex"}).value_or(std::string());
    if (given.empty()) {
        std::fprintf(ctx.err, "请输入名字\n");
        return 1;
    }
    const auto gbk = nameArgument(ctx, given);
    if (!gbk)
        return 1;
    const auto lines = tools::listEnglishNames(*gbk, sex == "男");
    const bool json = hasFlag(args, "--json");
    if (json)
        std::fputs("[", ctx.out);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (json)
            std::fprintf(ctx.out, "%s%s", i ? "," : "", jsonString(lines[i]).c_str());
        else
            std::fprintf(ctx.out, "%s\n", utf8(lines[i]).c_str());
    }
    if (json)
        std::fputs("]\n", ctx.out);
    return 0;
}

void printNicknames(Context &ctx, const std::vector<tools::NicknameRow> &rows, bool json) {
    if (json) {
        std::fputs("[", ctx.out);
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto &r = rows[i];
            std::fprintf(ctx.out,
                         "%s{\"序号\":%d,\"小名\":%s,\"读音\":%s,\"五行\":%s,\"康熙笔画\":%s,\"评价(双击复制)\":%s,"
                         "\"吉凶\":%s}",
                         i ? "," : "", r.number, jsonString(r.nickname).c_str(), jsonString(r.reading).c_str(),
                         jsonString(r.elements).c_str(), jsonString(r.strokes).c_str(), jsonString(r.verse).c_str(),
                         jsonString(r.luck).c_str());
        }
        std::fputs("]\n", ctx.out);
        return;
    }
    for (const auto &r : rows)
        std::fprintf(ctx.out, "%d\t%s\t%s\t%s\t%s\t%s\t%s\n", r.number, utf8(r.nickname).c_str(),
                     utf8(r.reading).c_str(), utf8(r.elements).c_str(), utf8(r.strokes).c_str(), utf8(r.verse).c_str(),
                     utf8(r.luck).c_str());
}

int cmdNickname(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli nickname --pattern AA|小A|A儿 --surname 姓 [--seed N] [--chars 字] [--any-char] [--json]\n"
                        "      divuza-cli nickname --custom 小名 --surname 姓 [--json]\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    for (const char *o : {"--pattern", "--surname", "--seed", "--chars"})
        if (missingValue(args, o))
            return fail(ctx, (std::string(o) + " 缺少取值").c_str());
    const auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    if (!surname)
        return 1;
    if (surname->empty())
        return fail(ctx, "请用 --surname 给出姓氏");
    const bool json = hasFlag(args, "--json");
    const bool custom = hasFlag(args, "--custom");
    const std::string patternText = optionValue(args, "--pattern");
    if (custom == !patternText.empty())
        return fail(ctx, "请给出 --pattern AA|小A|A儿 或 --custom 小名 (二者取一)");
    std::vector<tools::NicknameRow> rows;
    if (custom) {
        const auto text = gbkArgument(ctx, optionValue(args, "--custom"));
        if (!text)
            return 1;
        if (!text->empty())
            rows.push_back(tools::evaluateNickname(*text, *surname));
        printNicknames(ctx, rows, json);
        return 0;
    }
    tools::NicknamePattern pattern;
    if (patternText == "AA")
        pattern = tools::NicknamePattern::Double;
    else if (patternText == "小A")
        pattern = tools::NicknamePattern::XiaoPrefix;
    else if (patternText == "A儿")
        pattern = tools::NicknamePattern::ErSuffix;
    else
        return fail(ctx, "--pattern 只能是 AA、小A 或 A儿");
    const std::string seed = optionValue(args, "--seed");
    char *end = nullptr;
    const unsigned long seedValue = seed.empty() ? 0 : std::strtoul(seed.c_str(), &end, 10);
    if (!seed.empty() && *end)
        return fail(ctx, "--seed 须是非负整数");
    if (hasFlag(args, "--chars")) {
        const auto chars = gbkArgument(ctx, optionValue(args, "--chars"));
        if (!chars)
            return 1;
        for (size_t i = 0; i + 1 < chars->size(); i += 2)
            rows.push_back(
                tools::nicknameRow(pattern, chars->substr(i, 2), *surname, static_cast<int>(rows.size()) + 1));
    } else {
        std::mt19937 rng(seed.empty() ? std::random_device()() : static_cast<unsigned>(seedValue));
        for (int i = 1; i <= tools::kNicknameRows; ++i)
            rows.push_back(tools::nicknameRow(
                pattern, tools::drawNicknameCharacter(rng, pattern, hasFlag(args, "--any-char")), *surname, i));
    }
    tools::sortNicknamesByLuck(rows);
    printNicknames(ctx, rows, json);
    return 0;
}

int cmdVerse(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli verse 数 (1-81)\n";
    if (wantsHelp(args, ctx, usage))
        return 0;
    const std::string n = positionalArgument(args).value_or(std::string());
    char *end = nullptr;
    const long value = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || *end)
        return fail(ctx, "请给出一个整数");
    std::fprintf(ctx.out, "%s\n",
                 utf8(tools::numberVerse(value < -1000 || value > 1000 ? 0 : static_cast<int>(value))).c_str());
    return 0;
}

const bool registered =
    registerCommand({"english", "english 名字 --sex 男|女 [--json]  按名字首字读音的首字母列出英文名", cmdEnglish,
                     "--sex= --json --help"}) &&
    registerCommand({"nickname",
                     "nickname --pattern AA|小A|A儿 | --custom 小名 --surname 姓 [--seed N] [--chars 字] [--any-char] [--json]  "
                     "起小名或测算小名",
                     cmdNickname, "--pattern= --custom= --surname= --seed= --chars= --any-char --json --help"}) &&
    registerCommand({"verse", "verse 数                81 数理的评语", cmdVerse, "--help"});

} // namespace
} // namespace divuza::cli
