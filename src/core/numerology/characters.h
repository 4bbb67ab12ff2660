#pragma once
// Per-character data of names: cutting a GBK text into characters, readings, stroke counts
// (as written and in the Kangxi reckoning), traditional forms and five-element classes, and
// the per-name strings stored with every generated name. All texts are GBK bytes; every
// function is pure and never fails (unknown characters give 0 or an empty text).
#include <string>
#include <string_view>
#include <vector>

namespace divuza::numerology {

/// One character cut from a GBK text: one byte, or two bytes.
using CharacterPiece = std::string;

/// Cuts a text into pieces: a byte of 123 or more starts a two-byte piece (a lone such byte
/// at the end stays one byte); spaces are pieces too. A text of only spaces gives no pieces.
std::vector<CharacterPiece> splitCharacters(std::string_view text);

/// The first reading of every two-byte unit of the text, each followed by one space (a trailing
/// odd byte is ignored). Unknown characters take the toneless fallback reading.
std::string pinyinOf(std::string_view text);

/// Toneless lower-case ASCII first reading of a GB2312 Chinese character (first byte 0xB0-0xF7),
/// empty for anything else.
std::string fallbackPinyin(std::string_view piece);

/// All readings of a character, comma-separated, most common first (empty when unknown).
std::string readingsOf(std::string_view piece);

/// Stroke count as written (0 when unknown or for one-byte pieces).
int simplifiedStrokes(std::string_view piece);

/// Kangxi stroke count: the highest Kangxi list holding the piece, else the written count of its
/// traditional form; 0 for one-byte pieces and unknown characters.
int kangxiStrokes(std::string_view piece);

/// The text with every character replaced by its traditional form (one-byte pieces unchanged).
std::string traditionalForm(std::string_view text);

/// The five-element class of a character (GBK 金, 木, 水, 火 or 土), or an empty text.
std::string elementOf(std::string_view piece);

/// Per-name strings: the element, written stroke count and Kangxi count of each piece, joined
/// by "-" (an unknown element leaves an empty item). Empty for a name without pieces.
std::string elementString(std::string_view name);
std::string strokeString(std::string_view name);
std::string kangxiStrokeString(std::string_view name);

/// The surname reading of a polyphonic surname (单 shàn, 曾 zēng, 万俟 mò qí ...), each syllable
/// followed by one space like pinyinOf; empty when the surname has no special reading.
std::string surnameReading(std::string_view surname);

/// The reading a character takes in a given name (长 cháng, 朝 zhāo ...) where it differs from its
/// first reading; empty otherwise.
std::string givenNameReading(std::string_view piece);

/// The reading of a two-character word that is read as a word rather than character by character
/// (重阳 "chóng yáng "), each syllable followed by one space; null for any other text.
const char *wordReading(std::string_view word);

/// The reading a character takes in names: its given-name reading, else its first reading (no
/// trailing space); empty when unknown.
std::string nameReadingOf(std::string_view piece);

/// pinyinOf with the given-name reading of every character that has one.
std::string givenNamePinyin(std::string_view text);

/// The reading of a full name: the surname part by surnameReading where it has one, the given
/// name as a word when it is a two-character word read as one (wordReading), else by
/// givenNamePinyin (a name that does not begin with the surname is read by pinyinOf).
/// This is the reading shown and stored for names.
std::string namePinyin(std::string_view fullName, std::string_view surname);

} // namespace divuza::numerology
