#pragma once
// Favourites: rows of "自选列表" (名字 = full name + "_" + pinyin, 文件名 = the page's file name)
// and a copy of each name's full score report in the folder "自选列表" of the data folder. GBK.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::db {
class Database;
}

namespace divuza::lists {

/// The folder of the favourites' pages inside the data folder.
std::filesystem::path favouritesFolder(const std::filesystem::path &dataFolder);

/// The page file name of a favourite: the pinyin without spaces, then the name, then ".htm"
/// (names with the same pinyin keep separate pages).
std::string favouriteFileName(std::string_view fullName, std::string_view pinyin);

/// The stored entry text of a favourite: full name + "_" + pinyin.
std::string favouriteEntry(std::string_view fullName, std::string_view pinyin);

/// The name part of an entry (its text before the first "_").
std::string entryName(std::string_view entry);

/// Adds a favourite: builds the full report of the name (this rewrites mzpf.htm and its companions
/// in the data folder), copies it into the favourites folder and stores the row. On a failed insert
/// the copied page is removed again. Gives the page's file name, or nothing on failure.
std::optional<std::string> addFavourite(db::Database &db, const std::filesystem::path &dataFolder,
                                        std::string_view fullName, std::string_view pinyin, std::string_view surname,
                                        std::string surnameOrigin);

/// The distinct entries holding the surname anywhere (all entries when the surname is empty).
std::vector<std::string> favouriteEntries(db::Database &db, std::string_view surname);

/// The page of an entry (from the 文件名 of its first row); nothing when the entry has no row.
std::optional<std::filesystem::path> favouritePage(db::Database &db, const std::filesystem::path &dataFolder,
                                                   std::string_view entry);

/// Deletes every row of an entry, then its page. Gives the number of rows deleted; nothing when the
/// database refused (locked, busy, read-only: see db.lastErrorCode()), and the page is then kept.
std::optional<int> removeFavourite(db::Database &db, const std::filesystem::path &dataFolder, std::string_view entry);

/// Deletes the rows of every entry holding the surname; the pages stay on disk. Gives the count.
int removeSurnameFavourites(db::Database &db, std::string_view surname);

/// Writes the empty page "123.htm" into the favourites folder and gives its path.
std::filesystem::path writeBlankPage(const std::filesystem::path &dataFolder);

} // namespace divuza::lists
