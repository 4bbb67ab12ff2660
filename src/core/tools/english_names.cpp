#include "tools/english_names.h"

#include "numerology/characters.h"

namespace divuza::tools {
namespace {

// GBK pinyin letters A8A1..A8C0 without their tone marks (ü stays u, as the capital U).
char toneless(unsigned second) {
    static const char letters[] = "aaaaeeeeiiiioooouuuuuuuuueamnnng";
    return second >= 0xA1 && second <= 0xC0 ? letters[second - 0xA1] : 0;
}
} // namespace

std::vector<std::string> englishNameEntries(bool male) {
    std::vector<std::string> out;
    std::string_view rest = englishNameTable(male);
    while (!rest.empty()) {
        const size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        if (!line.empty())
            out.emplace_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return out;
}

char englishNameKey(std::string_view givenName) {
    std::string_view first = givenName.substr(0, 2);
    const std::string reading = numerology::namePinyin(first, {});
    if (reading.empty())
        return 0;
    const unsigned char b = static_cast<unsigned char>(reading[0]);
    char letter = 0;
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))
        letter = static_cast<char>(b);
    else if (b == 0xA8 && reading.size() > 1)
        letter = toneless(static_cast<unsigned char>(reading[1]));
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::vector<std::string> listEnglishNames(std::string_view givenName, bool male) {
    std::vector<std::string> out;
    const char key = englishNameKey(givenName);
    if (!key)
        return out;
    for (std::string &line : englishNameEntries(male))
        if (line[0] == key)
            out.push_back(std::move(line));
    return out;
}

} // namespace divuza::tools
