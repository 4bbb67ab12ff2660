#pragma once
// The four fixed character pools that names are drawn from (GBK, two bytes a character,
// no separators, no character twice in a pool).
#include <string_view>

namespace divuza::numerology {

enum class Pool { Boys, Girls, StarBoys, StarGirls };

/// The pool's characters as one GBK text.
std::string_view characterPool(Pool pool);

} // namespace divuza::numerology
