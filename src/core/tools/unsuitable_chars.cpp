#include "tools/unsuitable_chars.h"

namespace divuza::tools {

bool isUnsuitableCharacter(std::string_view gbkChar) {
    if (gbkChar.size() != 2)
        return false;
    const std::string_view all = unsuitableCharacters();
    // The list is sorted by code, so a binary search over its two-byte cells finds a character.
    size_t lo = 0, hi = all.size() / 2;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = all.substr(mid * 2, 2).compare(gbkChar);
        if (c == 0)
            return true;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

} // namespace divuza::tools
