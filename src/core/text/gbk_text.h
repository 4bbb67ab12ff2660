#pragma once
// Small rules on GBK texts by their bytes (a byte of 0x81 or more starts a two-byte character).
#include <string>
#include <string_view>

namespace divuza::text {

/// Removes every space, ASCII and ideographic, from a GBK text.
std::string withoutSpaces(std::string_view gbk);

} // namespace divuza::text
