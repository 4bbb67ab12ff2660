#pragma once
// Luck classes of the 81 numbers.
#include <string>

namespace divuza::numerology {

/// The luck class of a grid number (GBK "大吉", "吉", "半吉", "凶", "大凶"); empty outside 1..81.
std::string gridLuck(int number);

/// The same class as a code: 0 大吉, 1 吉, 2 半吉, 3 凶, 4 大凶; -1 outside 1..81.
int gridLuckCode(int number);

} // namespace divuza::numerology
