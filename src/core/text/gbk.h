#pragma once
// The one converter between GBK (the core's text) and UTF-8 (GUI, SQLite, terminal).
#include <optional>
#include <string>
#include <string_view>

namespace divuza::text {

/// UTF-8 to GBK. Empty optional when some character has no GBK form or the input is not UTF-8.
std::optional<std::string> utf8ToGbk(std::string_view utf8);

/// GBK to UTF-8. Bytes that are not valid GBK become U+FFFD.
std::string gbkToUtf8(std::string_view gbk);
/// The same, appended to `out`; it grows by at most three bytes an input byte (callers that hold
/// pointers into `out` reserve that much first).
void appendUtf8(std::string &out, std::string_view gbk);

/// The first character of a UTF-8 text that has no GBK form (as UTF-8), or empty when all have one.
std::string firstNonGbkCharacter(std::string_view utf8);

} // namespace divuza::text
