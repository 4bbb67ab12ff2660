#pragma once
// The character dictionary: the page of one character from the table "字典", written to
// "temp单字.htm" in the temporary folder, and the percent encoder of the online look-up.
#include "db/database.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace divuza::tools {

/// Percent-encodes the UTF-8 form of a GBK text: ASCII letters, digits and * , - . / @ _ pass
/// unchanged, every other byte becomes %XX (upper-case hex). "汉" gives %E6%B1%89.
std::string percentEncodeUtf8(std::string_view gbk);

/// The dictionary page of a text (spaces removed): "<html>" + jijie + "\r\n" + xiangjie +
/// "</html>" from the row of "字典" whose zi is the text; when both are empty (or there is no
/// row), a short page saying that the dictionary does not hold it. GBK.
std::string dictionaryPage(db::Database &db, std::string_view text);

/// The page of the table row of a text, or nothing when the table has no explanation for it.
std::optional<std::string> dictionaryTablePage(db::Database &db, std::string_view text);
/// The short page saying that the dictionary does not hold a text.
std::string notInDictionaryPage(std::string_view text);

/// The online dictionary's search path for a text: "/search/?q=" + UTF-8 percent-encoded + "&c=2".
std::string onlineDictionaryPath(std::string_view text);
/// The page made from the online dictionary's answer (bytes kept in their encoding): the part
/// before the robots meta tag, then the part from "<DIV id=tagContent>" up to the last
/// "<DIV class=footer>", wrapped in closing head and body tags; every "img" becomes "hr ".
std::string onlineDictionaryPage(std::string_view answer);

/// Writes the dictionary page of `text` to `pagePath` (when empty: "temp单字.htm" in the
/// temporary folder) and returns the path written. An empty text (after removing spaces)
/// writes nothing and returns an empty path.
std::filesystem::path lookupCharacter(db::Database &db, std::string_view text, std::filesystem::path pagePath = {});

/// "temp单字.htm" in the temporary folder.
std::filesystem::path dictionaryPagePath();

} // namespace divuza::tools
