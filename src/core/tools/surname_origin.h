#pragma once
// Surname origins: the table "姓氏起源" (one packed GBK HTML fragment per surname), the
// program-wide text of the surname looked up last, and the page "姓氏起源.htm".
#include "db/database.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace divuza::tools {

/// The HTML fragment of one surname (GBK): the surname as a large red bold heading, a line
/// break, the bold label "姓氏起源：", then the paragraphs, each indented by two ideographic
/// spaces and ended by "<br>".
std::string originFragment(std::string_view surname, const std::vector<std::string> &paragraphs);

/// Whether a call runs on the start-up preload thread (takes ProgramLock) or on the window thread.
enum class Caller { WindowThread, PreloadThread };

/// Looks the surname (spaces removed) up in "姓氏起源", unpacks its text, stores it as the
/// program-wide origin text (app::surnameOriginText) and returns a copy; the empty text when
/// the surname has no row.
/// `db` must be the calling thread's own connection.
std::string lookupSurnameOrigin(db::Database &db, std::string_view surname, Caller caller = Caller::WindowThread);

/// The surnames of the surname table (spaces removed), for many look-ups with surnameOfName.
std::vector<std::string> listedSurnames(db::Database &db);

/// The surname of a full name written without a separator: the longest listed surname that
/// begins it and leaves a given name (欧阳娜娜 -> 欧阳), else its first character.
std::string surnameOfName(const std::vector<std::string> &listed, std::string_view fullName);
std::string surnameOfName(db::Database &db, std::string_view fullName);

/// Starts the preload thread of the first activation: it opens its own connection on
/// `databaseFile` and looks `surname` up under ProgramLock. Nobody waits for it; a second
/// call while one runs is ignored. At program exit a still-running preload is joined.
void startSurnameOriginPreload(const std::filesystem::path &databaseFile, std::string surname);

/// Waits for the preload thread, if one was started (for tests).
void waitForSurnameOriginPreload();

/// The page "姓氏起源.htm" (GBK, declared gb2312): an index of all surnames linking to their
/// sections, then every surname's fragment in table order.
std::string surnameOriginPage(db::Database &db);

/// Writes "姓氏起源.htm" into `dataFolder` when it is missing, or always when `replace` (the
/// reference tables were just refreshed). True when the file exists afterwards.
bool ensureSurnameOriginPage(const std::filesystem::path &dataFolder, db::Database &db, bool replace = false);

/// File name of the page in the data folder (UTF-8, as file names are here).
std::filesystem::path surnameOriginPageName();

} // namespace divuza::tools
