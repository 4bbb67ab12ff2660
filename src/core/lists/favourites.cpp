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

/// "%" + text + "%" for LIKE (built step by step: GCC 12 warns falsely on the one-line form).
std::string anywhere(std::string_view text) {
    std::string pattern = "%";
    pattern += text;
    pattern += '%';
    return pattern;
}

fs::path pageFile(const fs::path &dataFolder, std::string_view fileNameGbk) {
    return favouritesFolder(dataFolder) / fs::path(text::gbkToUtf8(fileNameGbk));
}

} // namespace

fs::path favouritesFolder(const fs::path &dataFolder) {
    return dataFolder / fs::path(u8"自选列表");
}

std::string favouriteFileName(std::string_view fullName, std::string_view pinyin) {
    return text::withoutSpaces(pinyin) + text::withoutSpaces(fullName) + ".htm";
}

std::string favouriteEntry(std::string_view fullName, std::string_view pinyin) {
    return text::withoutSpaces(fullName) + "_" + std::string(pinyin);
}

std::string entryName(std::string_view entry) {
    return std::string(entry.substr(0, entry.find('_')));
}

std::optional<std::string> addFavourite(db::Database &db, const fs::path &dataFolder, std::string_view fullName,
                                        std::string_view pinyin, std::string_view surname, std::string surnameOrigin) {
    std::error_code ec;
    fs::create_directories(favouritesFolder(dataFolder), ec);
    const std::string fileName = favouriteFileName(fullName, pinyin);
    if (!numerology::buildScoreReport(&db, dataFolder, fullName, surname, std::move(surnameOrigin)))
        return std::nullopt;
    const fs::path page = pageFile(dataFolder, fileName);
    fs::copy_file(dataFolder / numerology::kFullReportFile, page, fs::copy_options::overwrite_existing, ec);
    if (!db.exec("INSERT INTO \"自选列表\" (\"名字\", \"文件名\") VALUES (?, ?)",
                 {favouriteEntry(fullName, pinyin), fileName})) {
        fs::remove(page, ec);
        return std::nullopt;
    }
    return fileName;
}

std::vector<std::string> favouriteEntries(db::Database &db, std::string_view surname) {
    const std::string s = text::withoutSpaces(surname);
    // One entry per name, in the order the names were first added.
    const auto rows = s.empty() ? db.query("SELECT \"名字\" FROM \"自选列表\" GROUP BY \"名字\" ORDER BY MIN(\"ID\")")
                                : db.query("SELECT \"名字\" FROM \"自选列表\" WHERE \"名字\" LIKE ? GROUP BY \"名字\" "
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

int removeFavourite(db::Database &db, const fs::path &dataFolder, std::string_view entry) {
    if (const auto page = favouritePage(db, dataFolder, entry)) {
        std::error_code ec;
        fs::remove(*page, ec);
    }
    if (!db.exec("DELETE FROM \"自选列表\" WHERE \"名字\" = ?", {std::string(entry)}))
        return 0;
    return db.changes();
}

int removeSurnameFavourites(db::Database &db, std::string_view surname) {
    if (!db.exec("DELETE FROM \"自选列表\" WHERE \"名字\" LIKE ?", {anywhere(text::withoutSpaces(surname))}))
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
