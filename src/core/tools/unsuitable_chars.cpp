#include "tools/unsuitable_chars.h"
#include "text/gbk_text.h"

namespace divuza::tools {

bool isUnsuitableCharacter(std::string_view gbkChar) {
    // The list is sorted by code: a binary search over its two-byte cells finds a character.
    return text::sortedCellsContain(unsuitableCharacters(), 2, gbkChar);
}

} // namespace divuza::tools
