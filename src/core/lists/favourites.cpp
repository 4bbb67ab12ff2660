#include "lists/favourites.h"
#include "app/files.h"
#include "text/gbk_text.h"

#include "app/baby_profile.h"
#include "db/database.h"
#include "numerology/score_report.h"
#include "text/gbk.h"

namespace divuza::lists {
namespace fs = std::filesystem;

namespace {

/// "%" + text + "%" for LIKE ... ESCAPE '\', the text's own wildcards matching only themselves.
std::string anywhere(std::string_view text) {
    std::string pattern = "%";
    for (size_t i = 0; i < text.size(); i += text::characterLength(text, i)) {
        const size_t n = text::characterLength(text, i);
        if (n == 1 && (text[i] == '%' || text[i] == '_' || text[i] == '\\'))
            pattern += '\\';
        pattern += text.substr(i, n);
    }
    pattern += '%';
    return pattern;
}

/// A stored page name is a plain file name inside the favourites folder, or nothing.
std::optional<fs::path> pageFile(const fs::path &dataFolder, std::string_view fileNameGbk) {
    const fs::path name(text::gbkToUtf8(fileNameGbk));
    const std::string s = name.string();
    if (s.empty() || s == "." || s == ".." || s.find('/') != std::string::npos || s.find('\\') != std::string::npos)
        return std::nullopt;
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
    return favouritesFolder(dataFolder) / name;
}

/// Keeps letters, digits and two-byte characters: a page name never leaves the folder.
std::string safeFileText(std::string_view gbk) {
    std::string out;
    for (size_t i = 0; i < gbk.size(); i += text::characterLength(gbk, i)) {
        const size_t n = text::characterLength(gbk, i);
        const char c = gbk[i];
        if (n == 2 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += gbk.substr(i, n);
    }
    return out;
}

} // namespace

fs::path favouritesFolder(const fs::path &dataFolder) {
    return dataFolder / fs::path(u8"自选列表");
}

std::string favouriteFileName(std::string_view fullName, std::string_view pinyin) {
    return safeFileText(pinyin) + safeFileText(fullName) + ".htm";
}

std::string favouriteEntry(std::string_view fullName, std::string_view pinyin) {
    return text::withoutSpaces(fullName) + "_" + std::string(pinyin);
}

std::string entryName(std::string_view entry) {
    return std::string(entry.substr(0, text::findAsciiByte(entry, '_')));
}

std::optional<std::string> addFavourite(db::Database &db, const fs::path &dataFolder, std::string_view fullName,
                                        std::string_view pinyin, std::string_view surname, std::string surnameOrigin) {
    if (!text::isChineseCharacters(text::withoutSpaces(fullName)))
        return std::nullopt;
    std::error_code ec;
    fs::create_directories(favouritesFolder(dataFolder), ec);
    const std::string fileName = favouriteFileName(fullName, pinyin);
    const auto built = numerology::buildScoreReport(&db, dataFolder, fullName, surname, std::move(surnameOrigin));
    if (!built || !built->pagesWritten)
        return std::nullopt;
    const auto page = pageFile(dataFolder, fileName);
    const auto report = app::readFileBytes(dataFolder / numerology::kFullReportFile);
    if (!page || !report || !app::writeFileBytes(*page, *report))
        return std::nullopt;
    if (!db.exec("INSERT INTO \"自选列表\" (\"名字\", \"文件名\") VALUES (?, ?)",
                 {favouriteEntry(fullName, pinyin), fileName})) {
        fs::remove(*page, ec);
        return std::nullopt;
    }
    return fileName;
}

std::vector<std::string> favouriteEntries(db::Database &db, std::string_view surname) {
    const std::string s = text::withoutSpaces(surname);
    // One entry per name, in the order the names were first added.
    const auto rows =
        s.empty() ? db.query("SELECT \"名字\" FROM \"自选列表\" GROUP BY \"名字\" ORDER BY MIN(\"ID\")")
                  : db.query("SELECT \"名字\" FROM \"自选列表\" WHERE \"名字\" LIKE ? ESCAPE '\\' GROUP BY \"名字\" "
                             "ORDER BY MIN(\"ID\")",
                             {anywhere(s)});
    std::vector<std::string> out;
    for (const auto &r : rows)
        out.push_back(r.text(0));
    return out;
}

std::optional<fs::path> favouritePage(db::Database &db, const fs::path &dataFolder, std::string_view entry) {
    const auto row =
        db.queryOne("SELECT \"文件名\" FROM \"自选列表\" WHERE \"名字\" = ? ORDER BY \"ID\"", {std::string(entry)});
    if (!row)
        return std::nullopt;
    return pageFile(dataFolder, row->text(0));
}

std::optional<int> removeFavourite(db::Database &db, const fs::path &dataFolder, std::string_view entry) {
    const auto page = favouritePage(db, dataFolder, entry);
    if (db.lastStatementFailed())
        return std::nullopt;
    // The row goes first: a page is only deleted once nothing refers to it any more.
    if (!db.exec("DELETE FROM \"自选列表\" WHERE \"名字\" = ?", {std::string(entry)}))
        return std::nullopt;
    const int removed = db.changes();
    if (page && removed > 0) {
        std::error_code ec;
        fs::remove(*page, ec);
    }
    return removed;
}

int removeSurnameFavourites(db::Database &db, std::string_view surname) {
    if (!db.exec("DELETE FROM \"自选列表\" WHERE \"名字\" LIKE ? ESCAPE '\\'",
                 {anywhere(text::withoutSpaces(surname))}))
        return 0;
    return db.changes();
}

fs::path writeBlankPage(const fs::path &dataFolder) {
    std::error_code ec;
    fs::create_directories(favouritesFolder(dataFolder), ec);
    const fs::path file = favouritesFolder(dataFolder) / "123.htm";
    app::writeFileBytes(file, {});
    return file;
}

} // namespace divuza::lists
