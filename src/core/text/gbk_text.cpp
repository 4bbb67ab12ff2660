#include "text/gbk_text.h"

namespace divuza::text {

namespace {

/// Bytes of the character at `at`, and whether it is a space (ASCII or ideographic).
struct Piece {
    size_t length;
    bool space;
};
Piece pieceAt(std::string_view gbk, size_t at) {
    const unsigned char c = static_cast<unsigned char>(gbk[at]);
    if (c >= 0x81 && at + 1 < gbk.size())
        return {2, c == 0xA1 && static_cast<unsigned char>(gbk[at + 1]) == 0xA1};
    return {1, c == ' '};
}

} // namespace

std::string withoutSpaces(std::string_view gbk) {
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        const Piece p = pieceAt(gbk, i);
        if (!p.space)
            out.append(gbk.substr(i, p.length));
        i += p.length;
    }
    return out;
}

bool hasSpaces(std::string_view gbk) {
    for (size_t i = 0; i < gbk.size();) {
        const Piece p = pieceAt(gbk, i);
        if (p.space)
            return true;
        i += p.length;
    }
    return false;
}

} // namespace divuza::text

namespace divuza::text {

size_t characterLength(std::string_view gbk, size_t at) {
    return static_cast<unsigned char>(gbk[at]) >= 0x81 && at + 1 < gbk.size() ? 2 : 1;
}

size_t characterCount(std::string_view gbk) {
    size_t n = 0;
    for (size_t i = 0; i < gbk.size(); i += characterLength(gbk, i))
        ++n;
    return n;
}

size_t findAsciiByte(std::string_view gbk, char ascii, size_t from) {
    for (size_t i = from; i < gbk.size(); i += characterLength(gbk, i))
        if (gbk[i] == ascii)
            return i;
    return std::string_view::npos;
}

std::string asciiLower(std::string_view gbk) {
    std::string out(gbk);
    for (size_t i = 0; i < out.size(); i += characterLength(out, i))
        if (out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

bool isChineseCharacters(std::string_view gbk) {
    if (gbk.empty())
        return false;
    for (size_t i = 0; i < gbk.size(); i += 2) {
        const unsigned lead = static_cast<unsigned char>(gbk[i]);
        if (lead < 0x81 || i + 1 >= gbk.size())
            return false;
        const unsigned trail = static_cast<unsigned char>(gbk[i + 1]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
        // GBK's ideograph areas: 0x81-0xA0 (all), 0xB0-0xF7 (all), 0xAA-0xAF and 0xF8-0xFE (trail below 0xA1).
        const bool ideograph = (lead <= 0xA0) || (lead >= 0xB0 && lead <= 0xF7) ||
                               (((lead >= 0xAA && lead <= 0xAF) || lead >= 0xF8) && trail < 0xA1);
        if (!ideograph)
            return false;
    }
    return true;
}

bool sortedCellsContain(std::string_view sorted, size_t width, std::string_view key) {
    if (width == 0 || key.size() != width)
        return false;
    size_t lo = 0, hi = sorted.size() / width;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const int c = sorted.substr(mid * width, width).compare(key);
        if (c == 0)
            return true;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

} // namespace divuza::text
