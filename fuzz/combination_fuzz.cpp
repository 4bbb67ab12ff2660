// Free text to the characters of a combination run: any bytes, no crash; every kept piece is one
// two-byte character.
#include "generation/engine.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (const auto &c :
         divuza::generation::combinationCharacters(std::string_view(reinterpret_cast<const char *>(data), size)))
        if (c.size() != 2)
            std::abort();
    return 0;
}
