#pragma once
// The character dictionary: the page of one character from the table "字典", written to
// "temp单字.htm" in the temporary folder, and the percent encoder of the online look-up.
#include "db/database.h"

#include <filesystem>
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

/// Writes the dictionary page of `text` to `pagePath` (when empty: "temp单字.htm" in the
/// temporary folder) and returns the path written. An empty text (after removing spaces)
/// writes nothing and returns an empty path.
std::filesystem::path lookupCharacter(db::Database &db, std::string_view text, std::filesystem::path pagePath = {});

/// "temp单字.htm" in the temporary folder.
std::filesystem::path dictionaryPagePath();

} // namespace divuza::tools
