#pragma once
// Small rules on GBK texts by their bytes (a byte of 0x81 or more starts a two-byte character).
#include <string>
#include <string_view>

namespace divuza::text {

/// Removes every space, ASCII and ideographic, from a GBK text.
std::string withoutSpaces(std::string_view gbk);
/// True when withoutSpaces would remove something (lets hot paths skip the copy).
bool hasSpaces(std::string_view gbk);

/// The byte length (1 or 2) of the character starting at `at`.
size_t characterLength(std::string_view gbk, size_t at);

/// The position of an ASCII byte as a character of its own (never the second byte of a
/// two-byte character such as 0x5F in 玙), or npos.
size_t findAsciiByte(std::string_view gbk, char ascii, size_t from = 0);

/// The text with its ASCII letters lowered; the bytes of two-byte characters stay as they are
/// (a trail byte such as 0x41 is not the letter A).
std::string asciiLower(std::string_view gbk);

/// The number of characters of a GBK text (a two-byte character counts once).
size_t characterCount(std::string_view gbk);

/// Longest name (surname and given name) any command takes: a name has a few characters.
inline constexpr size_t kMaxNameCharacters = 20;

/// True when the text is one or more Chinese characters (GBK ideographs) and nothing else.
bool isChineseCharacters(std::string_view gbk);

/// Whether `key` is one of the `width`-byte cells of `sorted`, whose cells stand in ascending byte
/// order with no separators (the compiled character and word lists): a binary search.
bool sortedCellsContain(std::string_view sorted, size_t width, std::string_view key);

} // namespace divuza::text
