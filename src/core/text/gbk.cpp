#include "text/gbk.h"

#include <array>
#include <cstdint>
#include <memory>

namespace divuza::text {
namespace {

#include "text/gbk_table.inc"

// Conversion runs once per stored or shown text (tens of thousands per generation run). GBK to
// code point reads the compiled-in table; the way back uses a table filled from it at the first
// conversion to GBK.
struct Tables {
    std::array<uint16_t, 65536> toGbk{}; // index: code point; 0 = no GBK form

    Tables() {
        for (unsigned c = 0; c < 0x80; ++c)
            toGbk[c] = static_cast<uint16_t>(c);
        if (kGbk80)
            toGbk[kGbk80] = 0x80;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const uint16_t u = kGbkPairs[lead - 0x81][trail - 0x40];
                if (u && !toGbk[u]) // the first (lowest) code of a code point is its GBK form
                    toGbk[u] = static_cast<uint16_t>(lead << 8 | trail);
            }
    }
};

/// The code point of a two-byte code, 0 when it is none.
inline uint16_t pairToUnicode(unsigned lead, unsigned trail) {
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE ? kGbkPairs[lead - 0x81][trail - 0x40] : 0;
}

const Tables &tables() {
    static const std::unique_ptr<Tables> t = std::make_unique<Tables>();
    return *t;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Writes the UTF-8 form of a code point below 0x10000 at `p`; gives the position after it.
char *putUtf8(char *p, uint32_t cp) {
    if (cp < 0x80) {
        *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *p++ = static_cast<char>(0xC0 | (cp >> 6));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *p++ = static_cast<char>(0xE0 | (cp >> 12));
        *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return p;
}

// Decodes one UTF-8 sequence at `i`; gives its code point and length, or length 0 when invalid.
uint32_t decodeUtf8(std::string_view s, size_t i, size_t &len) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    uint32_t min;
    if (c < 0x80) {
        len = 1;
        return c;
    } else if ((c >> 5) == 6) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c >> 4) == 14) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c >> 3) == 30) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        len = 0;
        return 0;
    }
    if (i + len > s.size()) {
        len = 0;
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t >> 6) != 2) {
            len = 0;
            return 0;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        len = 0;
    return cp;
}

} // namespace

std::optional<std::string> utf8ToGbk(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    const Tables &t = tables();
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        size_t len;
        const uint32_t cp = decodeUtf8(utf8, i, len);
        if (len == 0 || cp > 0xFFFF)
            return std::nullopt;
        const uint16_t g = t.toGbk[cp];
        if (cp != 0 && g == 0)
            return std::nullopt;
        if (g < 0x100) {
            out += static_cast<char>(g);
        } else {
            out += static_cast<char>(g >> 8);
            out += static_cast<char>(g & 0xFF);
        }
        i += len;
    }
    return out;
}

void appendUtf8(std::string &out, std::string_view gbk) {
    if (isAscii(gbk)) {
        out += gbk;
        return;
    }
    // Every input byte gives at most three output bytes (a broken byte gives U+FFFD).
    const size_t start = out.size();
    out.resize(start + gbk.size() * 3);
    char *p = out.data() + start;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            ++i;
            continue;
        }
        uint16_t u = 0;
        size_t len = 1;
        if (c == 0x80) {
            u = kGbk80;
        } else if (c != 0xFF && i + 1 < gbk.size()) {
            u = pairToUnicode(c, static_cast<unsigned char>(gbk[i + 1]));
            if (u)
                len = 2;
        }
        p = putUtf8(p, u ? u : 0xFFFD); // a broken byte becomes U+FFFD and decoding goes on
        i += len;
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    appendUtf8(out, gbk);
    return out;
}

std::string firstNonGbkCharacter(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t len;
        decodeUtf8(utf8, i, len);
        const std::string_view ch = utf8.substr(i, len ? len : 1);
        if (!utf8ToGbk(ch))
            return std::string(ch);
        i += ch.size();
    }
    return {};
}

} // namespace divuza::text
