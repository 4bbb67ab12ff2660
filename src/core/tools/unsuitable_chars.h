#pragma once
// Characters whose meaning makes them unfit for a name (death, illness, filth, ghosts, crime,
// misfortune, vulgarity): an authored list of GB2312 characters (assets/names/unsuitable_chars.txt).
#include <string_view>

namespace divuza::tools {

/// True when the two-byte GBK character is on the list (any other text gives false).
bool isUnsuitableCharacter(std::string_view gbkChar);

/// The whole list as one GBK text, two bytes per character, in GBK code order.
std::string_view unsuitableCharacters();

} // namespace divuza::tools
