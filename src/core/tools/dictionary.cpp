#include "tools/dictionary.h"
#include "app/baby_profile.h"
#include "quality/name_quality.h"
#include "app/files.h"
#include "text/gbk_text.h"

#include "app/startup.h"
#include "text/gbk.h"

namespace divuza::tools {
namespace {

bool passesUnchanged(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == ',' ||
           c == '-' || c == '.' || c == '/' || c == '@' || c == '_';
}

} // namespace

std::string percentEncodeUtf8(std::string_view gbk) {
    static const char hex[] = "0123456789ABCDEF";
    const std::string utf8 = text::gbkToUtf8(gbk);
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        if (passesUnchanged(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> dictionaryTablePage(db::Database &db, std::string_view textGbk) {
    const std::string t = text::withoutSpaces(textGbk);
    std::string jijie, xiangjie;
    if (auto row = db.queryOne("SELECT \"jijie\", \"xiangjie\" FROM \"字典\" WHERE \"zi\" = ?", {t})) {
        jijie = row->text(0);
        xiangjie = row->text(1);
    }
    if (jijie.empty() && xiangjie.empty())
        return std::nullopt;
    if (t.size() == 2) {
        const std::string_view level = quality::levelName(quality::charLevel(t));
        jijie += "<br>通用规范汉字表：" + (level.empty() ? std::string("未收录（生僻字）") : std::string(level));
        // The detailed part starts on a line of its own.
        if (!xiangjie.empty() && xiangjie.compare(0, 3, "<br") != 0 && xiangjie.compare(0, 3, "<BR") != 0)
            jijie += "<br>";
    }
    return "<html>" + jijie + "\r\n" + xiangjie + "</html>";
}

std::string notInDictionaryPage(std::string_view textGbk) {
    const std::string t = text::withoutSpaces(textGbk);
    return "<html><font size=5><b>" + t + "</b></font><br>字典中没有收录“" + t + "”。</html>";
}

std::string dictionaryPage(db::Database &db, std::string_view textGbk) {
    if (auto page = dictionaryTablePage(db, textGbk))
        return *page;
    return notInDictionaryPage(textGbk);
}

std::string onlineDictionaryPath(std::string_view textGbk) {
    return "/search/?q=" + percentEncodeUtf8(text::withoutSpaces(textGbk)) + "&c=2";
}

std::string onlineDictionaryPage(std::string_view answer) {
    const std::size_t robots = answer.find("<meta name=\"robots");
    const std::string_view head = robots == std::string_view::npos ? std::string_view() : answer.substr(0, robots);
    std::string_view body;
    const std::size_t from = answer.find("<DIV id=tagContent>");
    const std::size_t to = answer.rfind("<DIV class=footer>");
    if (from != std::string_view::npos && to != std::string_view::npos && to > from)
        body = answer.substr(from, to - from);
    std::string page = std::string(head) + "\r\n</HEAD>\r\n<BODY>" + std::string(body) + "\r\n</BODY>\r\n</HTML>";
    // No picture of the site is loaded.
    for (std::size_t at = page.find("img"); at != std::string::npos; at = page.find("img", at + 3))
        page.replace(at, 3, "hr ");
    return page;
}

std::filesystem::path dictionaryPagePath() {
    return app::temporaryFolder() / std::filesystem::path(text::gbkToUtf8("temp单字.htm"));
}

std::filesystem::path lookupCharacter(db::Database &db, std::string_view textGbk, std::filesystem::path pagePath) {
    const std::string t = text::withoutSpaces(textGbk);
    if (t.empty())
        return {};
    if (pagePath.empty())
        pagePath = dictionaryPagePath();
    const std::string page = dictionaryPage(db, t);
    app::writeFileBytes(pagePath, page); // a failed write leaves the view empty
    return pagePath;
}

} // namespace divuza::tools
