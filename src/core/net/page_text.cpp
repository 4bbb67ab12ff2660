#include "net/page_text.h"

namespace divuza::net {
namespace {

// A lead byte of GBK (0x81 and up) takes its trail byte with it.
std::size_t characterLength(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool matchesAt(std::string_view text, std::size_t at, std::string_view needle, bool ignoreCase) {
    if (text.size() - at < needle.size())
        return false;
    if (!ignoreCase)
        return text.compare(at, needle.size(), needle) == 0;
    for (std::size_t i = 0; i < needle.size(); ++i)
        if (lower(text[at + i]) != lower(needle[i]))
            return false;
    return true;
}

} // namespace

std::string urlEncodeBytes(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::size_t findInGbk(std::string_view text, std::string_view needle, std::size_t from, bool ignoreCase) {
    if (needle.empty())
        return std::string_view::npos;
    for (std::size_t at = from; at < text.size(); at += characterLength(text, at))
        if (matchesAt(text, at, needle, ignoreCase))
            return at;
    return std::string_view::npos;
}

std::string cutFirst(std::string_view text, std::string_view start, std::string_view end) {
    constexpr auto npos = std::string_view::npos;
    if (start.empty() && end.empty())
        return {};
    std::size_t from = 0;
    if (!start.empty()) {
        const std::size_t s = findInGbk(text, start);
        if (s == npos)
            return {};
        from = s + start.size();
    }
    if (end.empty())
        return std::string(text.substr(from));
    const std::size_t e = findInGbk(text, end, from);
    return e == npos ? std::string() : std::string(text.substr(from, e - from));
}

std::vector<std::string> cutAll(std::string_view text, std::string_view start, std::string_view end) {
    constexpr auto npos = std::string_view::npos;
    std::vector<std::string> pieces;
    if (start.empty() || end.empty())
        return pieces;
    // The end found for one start serves every later start before it, so each byte is searched
    // once; pieces of a page without overlaps never add up to more than the page.
    std::size_t e = 0, copied = 0;
    bool endKnown = false;
    for (std::size_t s = findInGbk(text, start, 0, true); s != npos && pieces.size() < kMaxCutPieces;
         s = findInGbk(text, start, s + characterLength(text, s), true)) {
        if (!endKnown || (e != npos && e < s)) {
            e = findInGbk(text, end, s, true);
            endKnown = true;
        }
        const std::size_t from = s + start.size();
        if (e == npos || e < from) {
            pieces.emplace_back();
            continue;
        }
        if (copied + (e - from) > text.size())
            break;
        copied += e - from;
        pieces.emplace_back(text.substr(from, e - from));
    }
    return pieces;
}

std::string replacePairs(std::string_view text, const std::vector<std::pair<std::string, std::string>> &pairs) {
    std::string running(text);
    for (const auto &[find, replacement] : pairs) {
        if (find.empty())
            continue;
        std::string out;
        std::size_t copied = 0;
        for (std::size_t at = findInGbk(running, find, 0, true); at != std::string::npos;
             at = findInGbk(running, find, at + find.size(), true)) {
            out.append(running, copied, at - copied);
            out += replacement;
            copied = at + find.size();
        }
        out.append(running, copied);
        running = std::move(out);
    }
    return running;
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = findInGbk(text, find); at != std::string_view::npos;
         at = findInGbk(text, find, at + find.size())) {
        out.append(text.substr(copied, at - copied));
        out += replacement;
        copied = at + find.size();
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace divuza::net
