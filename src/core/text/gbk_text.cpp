#include "text/gbk_text.h"

namespace divuza::text {

std::string withoutSpaces(std::string_view gbk) {
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c >= 0x81 && i + 1 < gbk.size()) {
            if (!(c == 0xA1 && static_cast<unsigned char>(gbk[i + 1]) == 0xA1)) // ideographic space
                out.append(gbk.substr(i, 2));
            i += 2;
        } else {
            if (c != ' ')
                out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

} // namespace divuza::text
