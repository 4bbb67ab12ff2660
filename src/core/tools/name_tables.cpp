// The built-in tables of the English-name and nickname tools (made by assets/names/make_name_tables.py).
#include "tools/english_names.h"
#include "tools/nicknames.h"
#include "tools/unsuitable_chars.h"

namespace divuza::tools {
namespace {
#include "tools/name_tables.inc"
} // namespace

std::string_view englishNameTable(bool male) {
    return male ? std::string_view(kEnglishBoys, sizeof kEnglishBoys - 1)
                : std::string_view(kEnglishGirls, sizeof kEnglishGirls - 1);
}

std::string numberVerse(int number) {
    return number >= 1 && number <= 81 ? kNumberVerses[number - 1] : std::string();
}

std::string_view nicknameCharacters() {
    return {kNicknameCharacters, sizeof kNicknameCharacters - 1};
}

std::string_view unsuitableCharacters() {
    return {kUnsuitableCharacters, sizeof kUnsuitableCharacters - 1};
}

} // namespace divuza::tools
