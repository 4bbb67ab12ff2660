// divuza-cli card: the picture of a name to share, drawn by the card library the app also uses.
#include "app/files.h"
#include "app/shared_library.h"
#include "cli/commands.h"
#include "profile/name_profile.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

#include <cstdio>

namespace divuza::cli {
namespace {

const char *const kUsage = "用法: divuza-cli card 姓名 [--surname 姓] --out 文件.png [--db 路径]\n";

using WriteCard = int(const char *const texts[8], const char *path, char *error, size_t errorSize);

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
    // The card library sits beside the program; it is opened only here.
    static app::SharedLibrary so((app::programFolder() / "libdivuza-card.so").c_str());
    WriteCard *write = nullptr;
    so.bind(write, "divuza_write_name_card");
    if (!so.ok() || !write) {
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
    if (write(pointers, out.c_str(), error, sizeof error) != 0) {
        std::fprintf(ctx.err, "%s\n", error);
        return 1;
    }
    std::fprintf(ctx.out, "%s\n", out.c_str());
    return 0;
}

const bool registered = registerCommand({"card", "card 姓名 [--surname 姓] --out 文件.png   生成名片图片（1080×1440）",
                                         cmdCard, "--surname= --out= --db= --help"});

} // namespace
} // namespace divuza::cli
