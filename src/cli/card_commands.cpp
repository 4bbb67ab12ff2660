// divuza-cli card: the picture of a name to share, drawn by the card library the app also uses.
#include "app/files.h"
#include "app/shared_library.h"
#include "cli/commands.h"
#include "profile/name_profile.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace divuza::cli {
namespace {

const char *const kUsage = "用法: divuza-cli card 姓名 [--surname 姓] --out 文件.png [--db 路径]\n";

using CardPng = int(const char *const texts[8], void (*sink)(void *, const char *, size_t), void *sinkContext,
                    char *error, size_t errorSize);

// The card module: in the package's library folder when installed (DIVUZA_CARD_FOLDER, relative to
// the program), beside the program in the build tree.
std::filesystem::path cardModule() {
    const std::filesystem::path program = app::programFolder();
    const std::filesystem::path installed = program / DIVUZA_CARD_FOLDER / "libdivuza-card.so";
    std::error_code ec;
    return std::filesystem::exists(installed, ec) ? installed : program / "libdivuza-card.so";
}

int cmdCard(const Args &args, Context &ctx) {
    if (hasFlag(args, "--help")) {
        std::fputs(kUsage, ctx.out);
        return 0;
    }
    const auto arg = positionalArgument(args, {"--surname", "--out", "--db"});
    const std::string out = optionValue(args, "--out");
    if (!arg || out.empty()) {
        std::fputs(kUsage, ctx.err);
        return 2;
    }
    const auto fullName = fullNameArgument(ctx, *arg);
    if (!fullName)
        return 2;
    const auto surnameGiven = surnameOption(args, ctx);
    if (!surnameGiven)
        return 2;
    std::string surname = *surnameGiven;
    // Refused before any work: a link at the name would otherwise be written through.
    if (!app::prepareTarget(out)) {
        std::fprintf(ctx.err, "名片目标不是普通文件，未写入: %s\n", out.c_str());
        return 1;
    }
    // The card library is opened only here.
    static app::SharedLibrary so(cardModule().c_str());
    CardPng *draw = nullptr;
    so.bind(draw, "divuza_name_card_png");
    if (!so.ok() || !draw) {
        std::fprintf(ctx.err, "无法载入名片组件: %s\n", so.error().c_str());
        return 1;
    }
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    if (surname.empty())
        surname = tools::surnameOfName(*db, *fullName);
    const profile::CardTexts c = profile::cardTextsOf(&*db, *fullName, surname);
    const std::string texts[8] = {utf8(c.fullName), utf8(c.pinyin), utf8(c.meaning),  utf8(c.verse),
                                  utf8(c.source),   utf8(c.score),  utf8(c.elements), utf8(c.note)};
    const char *pointers[8];
    for (int i = 0; i < 8; ++i)
        pointers[i] = texts[i].c_str();
    char error[512] = "";
    std::string png;
    const auto sink = [](void *to, const char *bytes, size_t size) { static_cast<std::string *>(to)->assign(bytes, size); };
    if (draw(pointers, sink, &png, error, sizeof error) != 0) {
        std::fprintf(ctx.err, "%s\n", error);
        return 1;
    }
    // Whole or not at all: a full disk leaves the earlier card as it was.
    if (!app::writeFileBytes(out, png)) {
        std::fprintf(ctx.err, "无法写入文件: %s\n", out.c_str());
        return 1;
    }
    std::fprintf(ctx.out, "%s\n", out.c_str());
    return 0;
}

const bool registered = registerCommand({"card", "card 姓名 [--surname 姓] --out 文件.png   生成名片图片（1080×1440）",
                                         cmdCard, "--surname= --out= --db= --help"});

} // namespace
} // namespace divuza::cli
