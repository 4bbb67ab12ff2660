#pragma once
// English given names suggested from the first letter of a Chinese given name's reading.
#include <string>
#include <string_view>
#include <vector>

namespace divuza::tools {

/// The built-in EnglishNameTable of one sex (GBK; boys' lines end with CR LF, girls' are separated by it).
std::string_view englishNameTable(bool male);

/// The table's entries in stored order (empty lines dropped).
std::vector<std::string> englishNameEntries(bool male);

/// The capital letter that a given name's suggestions begin with: the first letter of the reading
/// of its first character, tone mark removed (安 ān gives 'A'); 0 when the reading has no letter.
char englishNameKey(std::string_view givenName);

/// Every entry of the sex's table that begins with the given name's key, in table order.
std::vector<std::string> listEnglishNames(std::string_view givenName, bool male);

} // namespace divuza::tools
