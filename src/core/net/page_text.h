#pragma once
// Building form bodies and cutting answers out of the GBK pages the online services send.
// Every search steps over the text character by character, so a marker never matches inside
// a two-byte character.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divuza::net {

/// Every byte as "%" and two upper-case hex digits ("ab" gives "%61%62", 张 in GBK "%D5%C5").
std::string urlEncodeBytes(std::string_view text);

/// Position of the first `needle` at or after `from` (a character boundary), or npos.
std::size_t findInGbk(std::string_view text, std::string_view needle, std::size_t from = 0, bool ignoreCase = false);

/// Start and end given: the text between the first `start` and the first `end` after it.
/// Only one given: the text after the first `start`, or before the first `end`. Empty when a
/// marker is missing or neither is given. Exact letter case.
std::string cutFirst(std::string_view text, std::string_view start, std::string_view end);

/// Most pieces cutAll gives: the services' pages hold a few dozen.
inline constexpr std::size_t kMaxCutPieces = 1000;

/// One piece per occurrence of `start` (ignoring letter case): the text from its end up to the
/// next `end` searched from that occurrence (empty when there is none). Both markers are needed.
/// Linear in the text: at most kMaxCutPieces pieces, stopping before the pieces together would
/// be longer than the text (only overlapping pieces can be).
std::vector<std::string> cutAll(std::string_view text, std::string_view start, std::string_view end);

/// Applies the pairs in order, each replacing every occurrence of its find text (ignoring
/// letter case) in the running text; an empty find text does nothing.
std::string replacePairs(std::string_view text, const std::vector<std::pair<std::string, std::string>> &pairs);

/// Every `find` replaced by `replacement`, exact letter case.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement);

} // namespace divuza::net
