// divuza-cli char TEXT: the data of each character; divuza-cli score NAME: the numerology of a name.
#include "cli/commands.h"
#include "cli/profile_json.h"
#include "cli/quality_json.h"

#include "db/database.h"
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "numerology/luck.h"
#include "quality/name_quality.h"
#include "text/gbk.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

#include <optional>
#include <string>
#include <vector>

namespace divuza::cli {
namespace {

namespace num = numerology;
using text::gbkToUtf8;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

int charOne(const std::string &utf8Text, bool json, Context &ctx) {
    const auto gbk = gbkArgument(ctx, utf8Text);
    if (!gbk)
        return 1;
    if (text::withoutSpaces(*gbk).empty()) {
        std::fprintf(ctx.err, "请输入汉字\n");
        return 2;
    }
    std::string out = json ? "[" : "";
    bool first = true;
    for (const auto &piece : num::splitCharacters(*gbk)) {
        if (piece == " ")
            continue;
        const std::string ch = gbkToUtf8(piece), pinyin = gbkToUtf8(trimmed(num::pinyinOf(piece))),
                          element = gbkToUtf8(num::elementOf(piece)),
                          traditional = gbkToUtf8(num::traditionalForm(piece));
        const int strokes = num::simplifiedStrokes(piece), kangxi = num::kangxiStrokes(piece);
        const std::string_view level = quality::levelName(quality::charLevel(piece));
        const std::string readings = num::readingsOf(piece), nameReading = num::nameReadingOf(piece),
                          surnameReading = trimmed(num::surnameReading(piece));
        if (json) {
            out += first ? "" : ",";
            out += "\n  {\"char\": " + jsonString(piece) +
                   ", \"pinyin\": " + jsonString(trimmed(num::pinyinOf(piece))) +
                   ", \"strokes\": " + std::to_string(strokes) + ", \"kangxi\": " + std::to_string(kangxi) +
                   ", \"element\": " + jsonString(num::elementOf(piece)) +
                   ", \"traditional\": " + jsonString(num::traditionalForm(piece)) +
                   ", \"规范字级\": " + (level.empty() ? std::string("null") : jsonString(level)) +
                   ", \"readings\": [";
            bool firstReading = true;
            for (size_t at = 0; at < readings.size();) {
                size_t comma = readings.find(',', at);
                if (comma == std::string::npos)
                    comma = readings.size();
                out += (firstReading ? "" : ", ") + jsonString(readings.substr(at, comma - at));
                firstReading = false;
                at = comma + 1;
            }
            out += "], \"nameReading\": " + (nameReading.empty() ? std::string("null") : jsonString(nameReading)) +
                   ", \"surnameReading\": " +
                   (surnameReading.empty() ? std::string("null") : jsonString(surnameReading)) + "}";
        } else {
            out += ch + "\t" + pinyin + "\t" + std::to_string(strokes) + "\t" + std::to_string(kangxi) + "\t" +
                   element + "\t" + traditional + "\t" + (level.empty() ? "未收录" : utf8(level)) + "\t读音 " +
                   (readings.empty() ? "-" : gbkToUtf8(readings)) + "\t名字读音 " +
                   (nameReading.empty() ? "-" : gbkToUtf8(nameReading));
            if (!surnameReading.empty())
                out += "\t姓氏读音 " + gbkToUtf8(surnameReading);
            out += "\n";
        }
        first = false;
    }
    if (json)
        out += first ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), ctx.out);
    return 0;
}

int cmdChar(const Args &args, Context &ctx) {
    const auto arg = positionalArgument(args);
    if (!arg) {
        std::fprintf(ctx.err, "用法: divuza-cli char 汉字|- [--json]\n");
        return 2;
    }
    const bool json = hasFlag(args, "--json");
    if (*arg == "-")
        return forEachStdinLine(ctx, json,
                                [json](const std::string &line, Context &c) { return charOne(line, json, c); });
    return charOne(*arg, json, ctx);
}

/// One name's score; `givenSurname` (GBK) empty means the surname is found from the name.
int scoreOne(db::Database &db, const std::vector<std::string> &listed, const std::string &utf8Name,
             const std::string &givenSurname, bool json, Context &ctx) {
    const auto name = nameArgument(ctx, utf8Name);
    if (!name)
        return 1;
    if (text::withoutSpaces(*name).empty()) {
        std::fprintf(ctx.err, "请输入姓名\n");
        return 2;
    }
    const std::string surname = givenSurname.empty() ? tools::surnameOfName(listed, *name) : givenSurname;

    const num::FiveGrids grids = num::computeFiveGrids(*name, surname);
    const std::string sancai = num::threeTalentOf(grids);
    const std::string sancaiClass = sancai.empty() ? std::string() : num::lookupThreeTalent(db, sancai).jx;
    const auto score = num::nameScoreValue(*name, surname);
    const std::string pinyin = gbkToUtf8(trimmed(num::namePinyin(*name, surname)));
    const std::string elements = gbkToUtf8(num::elementString(*name)), strokes = num::strokeString(*name),
                      kangxi = num::kangxiStrokeString(*name);
    const std::optional<int> gridValues[] = {grids.tian, grids.ren, grids.di, grids.wai, grids.zong};

    std::string out;
    if (json) {
        std::string gridsJson, luckJson;
        for (const auto &g : gridValues) {
            gridsJson += (gridsJson.empty() ? "" : ", ") + (g ? std::to_string(*g) : std::string("null"));
            luckJson += (luckJson.empty() ? "" : ", ") + jsonString(g ? num::gridLuck(*g) : "");
        }
        out = "{\"name\": " + jsonString(*name) + ", \"surname\": " + jsonString(surname) +
              ", \"pinyin\": " + jsonString(trimmed(num::namePinyin(*name, surname))) +
              ", \"elements\": " + jsonString(num::elementString(*name)) + ", \"strokes\": " + jsonString(strokes) +
              ", \"kangxi\": " + jsonString(kangxi) + ", \"grids\": [" + gridsJson + "], \"luck\": [" + luckJson +
              "], \"sancai\": " + jsonString(sancai) + ", \"sancaiClass\": " + jsonString(sancaiClass) +
              ", \"score\": " + (score ? std::to_string(*score) : std::string("null")) + ", " +
              qualityJsonFields(quality::checkName(*name, surname)) + ", " +
              profileJsonFields(profile::profileOf(*name, surname, {}, &db)) + "}\n";
    } else {
        out = "名字\t" + gbkToUtf8(*name) + "\n姓氏\t" + gbkToUtf8(surname) + "\n拼音\t" + pinyin + "\n五行\t" +
              elements + "\n笔画\t" + strokes + "\n康熙笔画\t" + kangxi + "\n五格\t" + num::fiveGridText(grids) +
              "\n三才\t" + gbkToUtf8(sancai) + "\t" + gbkToUtf8(sancaiClass) + "\n评分\t" +
              (score ? std::to_string(*score) : std::string()) + "\n";
    }
    std::fputs(out.c_str(), ctx.out);
    return 0;
}

int cmdScore(const Args &args, Context &ctx) {
    const auto arg = positionalArgument(args, {"--surname", "--db"});
    if (!arg) {
        std::fprintf(ctx.err, "用法: divuza-cli score 姓名|- [--surname 姓] [--db 数据库文件] [--json]\n");
        return 2;
    }
    std::string surname;
    if (const std::string s = optionValue(args, "--surname"); !s.empty()) {
        const auto g = nameArgument(ctx, s);
        if (!g)
            return 1;
        surname = text::withoutSpaces(*g);
    }
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const bool json = hasFlag(args, "--json");
    const std::vector<std::string> listed = surname.empty() ? tools::listedSurnames(*db) : std::vector<std::string>{};
    if (*arg == "-")
        return forEachStdinLine(ctx, json, [&](const std::string &line, Context &c) {
            return scoreOne(*db, listed, line, surname, json, c);
        });
    return scoreOne(*db, listed, *arg, surname, json, ctx);
}

const bool registered =
    registerCommand({"char", "char 汉字|- [--json]    每个字的拼音、笔画、康熙笔画、五行、繁体、字级、读音与名字读音", cmdChar, "--json"}) &&
    registerCommand({"score", "score 姓名|- [--surname 姓] [--db 文件] [--json]  五格、三才与评分", cmdScore,
                     "--surname= --db= --json"});

} // namespace
} // namespace divuza::cli
