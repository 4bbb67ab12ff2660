#include "numerology/luck.h"

#include <array>

namespace divuza::numerology {
namespace {
// The traditional 81-number table: 0 大吉, 1 吉, 2 半吉, 3 凶, 4 大凶; index = number - 1.
constexpr std::array<unsigned char, 81> kClass = {
    0, 4, 0, 3, 0, 2, 1, 1, 3, 3, // 1-10
    0, 3, 0, 3, 0, 0, 2, 0, 3, 3, // 11-20
    0, 3, 0, 0, 0, 2, 2, 3, 2, 2, // 21-30
    0, 0, 0, 4, 0, 3, 0, 2, 0, 3, // 31-40
    0, 3, 3, 3, 0, 3, 0, 0, 2, 3, // 41-50
    2, 0, 3, 3, 2, 3, 0, 2, 3, 3, // 51-60
    0, 3, 0, 3, 0, 3, 0, 0, 3, 3, // 61-70
    2, 2, 3, 3, 2, 3, 2, 3, 3, 3, // 71-80
    0,                            // 81
};
} // namespace

int gridLuckCode(int number) { return number < 1 || number > 81 ? -1 : kClass[number - 1]; }

std::string gridLuck(int number) {
    static const char *const names[] = {"大吉", "吉", "半吉", "凶", "大凶"};
    if (number < 1 || number > 81)
        return {};
    return names[kClass[number - 1]];
}

} // namespace divuza::numerology
