// divuza-cli origin / dict / poems: the surname origins, the dictionary and the poem table.
#include "cli/commands.h"

#include "app/files.h"

#include "db/database.h"
#include "text/gbk.h"
#include "text/gbk_text.h"
#include "tools/dictionary.h"
#include "tools/poem_query.h"
#include "tools/surname_origin.h"

#include <algorithm>

namespace divuza::cli {
namespace {

// Text of an HTML fragment: <br> and </p> become line breaks, other tags go, entities decoded.
std::string plainText(const std::string &html) {
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (auto &c : tag)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (tag == "br" || tag == "br/" || tag == "/p" || tag == "/h2")
                out += '\n';
            i = end + 1;
        } else if (html.compare(i, 6, "&nbsp;") == 0) {
            out += ' ';
            i += 6;
        } else if (html.compare(i, 4, "&gt;") == 0) {
            out += '>';
            i += 4;
        } else if (html.compare(i, 4, "&lt;") == 0) {
            out += '<';
            i += 4;
        } else if (html[i] == '\r') {
            ++i;
        } else {
            out += html[i++];
        }
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out + "\n";
}




std::string withoutCarriageReturns(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

void print(Context &ctx, const std::string &gbk) {
    std::fputs(text::gbkToUtf8(gbk).c_str(), ctx.out);
}

int cmdOrigin(const Args &args, Context &ctx) {
    const std::string surname = positionalArgument(args).value_or(std::string());
    if (surname.empty()) {
        std::fprintf(ctx.err, "用法: divuza-cli origin 姓氏 [--html]\n");
        return 2;
    }
    auto gbk = nameArgument(ctx, surname);
    auto db = gbk ? openDatabase(args, ctx) : std::nullopt;
    if (!db)
        return 1;
    const std::string text = tools::lookupSurnameOrigin(*db, *gbk);
    if (text.empty()) {
        std::fprintf(ctx.err, "没有找到姓氏: %s\n", surname.c_str());
        return 1;
    }
    print(ctx, hasFlag(args, "--html") ? text + "\n" : plainText(text));
    return 0;
}

int cmdDict(const Args &args, Context &ctx) {
    const std::string character = positionalArgument(args).value_or(std::string());
    if (character.empty()) {
        std::fprintf(ctx.err, "用法: divuza-cli dict 汉字 [--html]\n");
        return 2;
    }
    auto gbk = gbkArgument(ctx, character);
    auto db = gbk ? openDatabase(args, ctx) : std::nullopt;
    if (!db)
        return 1;
    const std::string page = tools::dictionaryPage(*db, text::withoutSpaces(*gbk));
    print(ctx, hasFlag(args, "--html") ? page + "\n" : plainText(page));
    return 0;
}


int printList(const std::vector<std::string> &items, bool json, Context &ctx) {
    if (json) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i)
            out += (i ? "," : "") + jsonString(items[i]);
        std::fprintf(ctx.out, "%s]\n", out.c_str());
    } else {
        for (size_t i = 0; i < items.size(); ++i)
            std::fprintf(ctx.out, "%zu\t%s\n", i + 1, text::gbkToUtf8(items[i]).c_str());
    }
    return 0;
}

int cmdPoems(const Args &args, Context &ctx) {
    const std::string dynasty = optionValue(args, "--dynasty"), poet = optionValue(args, "--poet"),
                      title = optionValue(args, "--title");
    const bool json = hasFlag(args, "--json");
    if (dynasty.empty() && poet.empty() && title.empty()) {
        std::fprintf(ctx.err, "用法: divuza-cli poems [--dynasty 朝代] [--poet 诗人] [--title 诗名] [--json]\n");
        return 2;
    }
    auto d = gbkArgument(ctx, dynasty), p = gbkArgument(ctx, poet), t = gbkArgument(ctx, title);
    if (!d || !p || !t)
        return 1;
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    if (!dynasty.empty())
        return printList(tools::poetsOf(*db, *d), json, ctx);
    if (title.empty())
        return printList(tools::titlesOf(*db, *p), json, ctx);
    const auto poem = tools::poemOf(*db, *p, *t);
    if (!poem) {
        std::fprintf(ctx.err, "没有找到诗词: %s\n", title.c_str());
        return 1;
    }
    const std::string lf = utf8(withoutCarriageReturns(poem->verse));
    if (json)
        std::fprintf(ctx.out, "{\"朝代\":%s,\"诗人\":%s,\"诗名\":%s,\"诗句\":%s}\n",
                     jsonString(poem->dynasty).c_str(), jsonString(poem->poet).c_str(), jsonString(poem->title).c_str(),
                     jsonString(withoutCarriageReturns(poem->verse)).c_str());
    else
        std::fprintf(ctx.out, "%s\n%s（%s）\n%s\n", text::gbkToUtf8(poem->title).c_str(),
                     text::gbkToUtf8(poem->poet).c_str(), text::gbkToUtf8(poem->dynasty).c_str(), lf.c_str());
    return 0;
}

const bool registered =
    registerCommand({"origin", "origin 姓氏 [--html]    显示姓氏起源", cmdOrigin, "--html"}) &&
    registerCommand({"dict", "dict 汉字 [--html]      显示字典页", cmdDict, "--html"}) &&
    registerCommand(
        {"poems", "poems [--dynasty 朝代] [--poet 诗人] [--title 诗名] [--json]  诗人、诗名或诗词", cmdPoems, "--dynasty= --poet= --title= --json"});

} // namespace
} // namespace divuza::cli
