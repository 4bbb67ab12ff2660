// divuza-cli compare: candidate names side by side, one row per aspect and the best of each row.
#include "cli/commands.h"
#include "cli/profile_json.h"
#include "cli/quality_json.h"
#include "profile/comparison.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

#include <algorithm>
#include <cstdio>

namespace divuza::cli {
namespace {

using profile::Aspect;

const char *const kUsage = "用法: divuza-cli compare 姓名 姓名… [--surname 姓] [--birth \"YYYY-MM-DD HH\"] "
                           "[--avoid 长辈姓名,…] [--db 路径] [--json]   （2 到 6 个名字）\n";

// JSON keys of the rows in "best".
const char *const kBestKeys[] = {"score", "五格", "三才", "五行",     "平仄", "谐音", "字级",
                                 "寓意",  "搭配", "性别倾向", "热门", "避讳", "出处"};

std::string jsonOf(const profile::Comparison &c) {
    std::string names;
    for (size_t i = 0; i < c.names.size(); ++i) {
        const auto &n = c.names[i];
        std::string levels;
        for (size_t k = 0; k < n.quality.characters.size(); ++k) {
            const auto lv = quality::levelName(n.quality.levels[k]);
            levels += std::string(levels.empty() ? "" : ", ") + "{\"char\": " + jsonString(n.quality.characters[k]) +
                      ", \"规范字级\": " + (lv.empty() ? std::string("null") : jsonString(lv)) + "}";
        }
        std::string notes;
        for (const auto &note : n.quality.notes)
            notes += (notes.empty() ? "" : ", ") + jsonString(note);
        std::string avoid;
        for (const auto &h : n.profile.avoidance)
            avoid += (avoid.empty() ? "" : ", ") + jsonString(profile::avoidanceText(h));
        names += std::string(names.empty() ? "" : ",") + "\n  {\"name\": " + jsonString(n.fullName) +
                 ", \"surname\": " + jsonString(n.surname) +
                 ", \"score\": " + (n.score ? std::to_string(*n.score) : std::string("null")) +
                 ", \"五格\": " + jsonString(n.gridText) + ", \"三才\": " + jsonString(n.threeTalent) +
                 ", \"三才吉凶\": " + jsonString(n.talentClass) + ", \"五行\": " + jsonString(n.elements) +
                 ", \"喜用字数\": " + (c.favourable.empty() ? std::string("null") : std::to_string(n.favourableCount)) +
                 ", " + qualityJsonFields(n.quality) + ", \"提示\": [" + notes + "], \"字级\": [" + levels +
                 "], \"寓意\": " + meaningsJson(n.profile.meanings) +
                 ", \"名字寓意\": " + jsonString(n.profile.meaningLine) + ", \"搭配\": " + pairingJson(n.profile.pairing) +
                 ", \"性别倾向\": " + jsonString(profile::sexLeanName(n.profile.lean)) +
                 ", \"热门\": " + popularityJson(n.profile.popular) + ", \"避讳\": [" + avoid +
                 "], \"出处\": " + sourceJson(n.profile.source) + "}";
    }
    std::string best;
    for (size_t r = 0; r < c.best.size(); ++r)
        if (!c.best[r].empty())
            best += std::string(best.empty() ? "" : ", ") + "\"" + kBestKeys[r] +
                    "\": " + jsonString(c.names[c.best[r].front()].fullName);
    return "{\"喜用神\": " + (c.favourable.empty() ? std::string("null") : jsonString(c.favourable)) +
           ", \"names\": [" + names + "\n], \"best\": {" + best + "}}\n";
}

std::string textOf(const profile::Comparison &c) {
    std::string out = "项目";
    for (const auto &n : c.names)
        out += "\t" + utf8(n.fullName);
    out += "\n";
    for (int r = 0; r < static_cast<int>(Aspect::Count); ++r) {
        const auto a = static_cast<Aspect>(r);
        out += utf8(profile::aspectTitle(a));
        const auto &best = c.best[static_cast<size_t>(r)];
        for (size_t i = 0; i < c.names.size(); ++i) {
            const bool top = std::find(best.begin(), best.end(), i) != best.end();
            out += "\t" + std::string(top ? "★" : "") + utf8(profile::cellText(c, i, a));
        }
        out += "\n";
    }
    if (!c.favourable.empty())
        out += "喜用神\t" + utf8(c.favourable) + "\n";
    out += "（★ 为该项最好的名字）\n";
    return out;
}

int cmdCompare(const Args &args, Context &ctx) {
    if (hasFlag(args, "--help")) {
        std::fputs(kUsage, ctx.out);
        return 0;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--surname" || a == "--birth" || a == "--avoid" || a == "--db") {
            ++i;
            continue;
        }
        if (a.rfind("--", 0) == 0)
            continue;
        const auto name = fullNameArgument(ctx, a);
        if (!name)
            return 2;
        if (std::find(names.begin(), names.end(), *name) != names.end()) {
            std::fprintf(ctx.err, "同一个名字给了两次: %s\n", a.c_str());
            return 2;
        }
        names.push_back(*name);
    }
    if (names.size() < 2 || names.size() > 6) {
        std::fputs(kUsage, ctx.err);
        return 2;
    }
    const auto surnameGiven = surnameOption(args, ctx);
    if (!surnameGiven)
        return 2;
    std::string surname = *surnameGiven;
    std::string favourable;
    if (const std::string birth = optionValue(args, "--birth"); !birth.empty()) {
        const auto f = favourableOfBirthOption(ctx, "--birth", birth);
        if (!f)
            return 2;
        favourable = *f;
    }
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const auto listed = tools::listedSurnames(*db);
    const auto elders = avoidOption(args, ctx, listed);
    if (!elders)
        return 2;
    std::vector<std::string> surnames;
    for (const auto &n : names) {
        const bool own = !surname.empty() && n.compare(0, surname.size(), surname) == 0;
        surnames.push_back(own ? surname : tools::surnameOfName(listed, n));
    }
    const auto c = profile::compareNames(&*db, names, surnames, text::withoutSpaces(favourable), *elders);
    std::fputs((hasFlag(args, "--json") ? jsonOf(c) : textOf(c)).c_str(), ctx.out);
    return 0;
}

const bool registered = registerCommand(
    {"compare", "compare 姓名 姓名… [--surname 姓] [--birth \"YYYY-MM-DD HH\"] [--json]  名字对比（2 到 6 个）",
     cmdCompare, "--surname= --birth= --avoid= --db= --json --help"});

} // namespace
} // namespace divuza::cli
