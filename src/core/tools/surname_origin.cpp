#include "tools/surname_origin.h"
#include "app/baby_profile.h"
#include "app/files.h"
#include "text/gbk_text.h"

#include "app/packed_data.h"
#include "app/program_state.h"
#include "text/gbk.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace divuza::tools {
namespace {

// The preload thread; joined at exit (it is short) so that it never outlives the state it uses.
struct Preload {
    std::mutex m;
    std::thread thread;
    std::atomic<bool> running{false};
    ~Preload() {
        if (thread.joinable())
            thread.join();
    }
};

Preload &preload() {
    // Made after the lock and the text it uses, so it is destroyed (and joined) before them.
    app::programLock();
    static Preload p;
    return p;
}

} // namespace

std::string originFragment(std::string_view surname, const std::vector<std::string> &paragraphs) {
    std::string html = "<font color=red size=6><b>" + std::string(surname) + "</b></font><br><b>姓氏起源：</b><br>";
    for (const auto &p : paragraphs)
        html += "　　" + p + "<br>";
    return html;
}

std::string lookupSurnameOrigin(db::Database &db, std::string_view surname, Caller caller) {
    std::unique_lock<std::mutex> lock(app::programLock(), std::defer_lock);
    if (caller == Caller::PreloadThread)
        lock.lock();
    const std::string s = text::withoutSpaces(surname);
    std::string packed;
    if (auto row = db.queryOne("SELECT \"内容\" FROM \"姓氏起源\" WHERE \"姓氏\" = ?", {s}))
        packed = row->bytes(0);
    std::string text = app::unpack(packed);
    app::setSurnameOriginText(text);
    return text;
}

std::vector<std::string> listedSurnames(db::Database &db) {
    std::vector<std::string> out;
    for (const auto &r : db.query("SELECT \"姓氏\" FROM \"姓氏起源\""))
        if (std::string s = text::withoutSpaces(r.text(0)); !s.empty())
            out.push_back(std::move(s));
    return out;
}

std::string surnameOfName(const std::vector<std::string> &listed, std::string_view fullName) {
    const std::string name = text::withoutSpaces(fullName);
    std::string best;
    for (const std::string &s : listed)
        if (s.size() > best.size() && s.size() < name.size() && name.compare(0, s.size(), s) == 0)
            best = s;
    if (best.empty() && !name.empty())
        best = name.substr(0, text::characterLength(name, 0));
    return best;
}

std::string surnameOfName(db::Database &db, std::string_view fullName) {
    return surnameOfName(listedSurnames(db), fullName);
}

void startSurnameOriginPreload(const std::filesystem::path &databaseFile, std::string surname) {
    Preload &p = preload();
    std::lock_guard g(p.m);
    if (p.running)
        return; // the window thread never waits for a running preload
    if (p.thread.joinable())
        p.thread.join(); // already finished
    p.running = true;
    p.thread = std::thread([&p, databaseFile, surname = std::move(surname)] {
        if (auto db = db::Database::open(databaseFile))
            lookupSurnameOrigin(*db, surname, Caller::PreloadThread);
        p.running = false;
    });
}

void waitForSurnameOriginPreload() {
    Preload &p = preload();
    std::lock_guard g(p.m);
    if (p.thread.joinable())
        p.thread.join();
}

std::string surnameOriginPage(db::Database &db) {
    const auto rows = db.query("SELECT \"ID\", \"姓氏\", \"内容\" FROM \"姓氏起源\" ORDER BY \"ID\"");
    std::string index, body;
    for (const auto &r : rows) {
        const std::string id = r.text(0);
        index += "<a href=\"#s" + id + "\">" + r.text(1) + "</a> ";
        // Each entry a block of its own: the right-aligned link never carries into the next text.
        body += "<div align=left><a name=\"s" + id + "\"></a>" + app::unpack(r.bytes(2)) +
                "</div>\n<p align=right><a href=\"#top\">返回目录</a></p>\n";
    }
    return "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n"
           "<title>姓氏起源</title>\r\n<style>body{font-size:14px;line-height:160%} a{text-decoration:none}</style>\r\n"
           "</head>\r\n<body>\r\n<a name=\"top\"></a><h2>姓氏起源</h2>\r\n<p>" +
           index + "</p>\r\n<hr>\r\n" + body + "</body>\r\n</html>\r\n";
}

std::filesystem::path surnameOriginPageName() {
    return std::filesystem::path(text::gbkToUtf8("姓氏起源.htm"));
}

bool ensureSurnameOriginPage(const std::filesystem::path &dataFolder, db::Database &db, bool replace) {
    std::error_code ec;
    const auto file = dataFolder / surnameOriginPageName();
    if (!replace && std::filesystem::exists(file, ec))
        return true;
    const std::string page = surnameOriginPage(db);
    return app::writeFileBytes(file, page);
}

} // namespace divuza::tools
