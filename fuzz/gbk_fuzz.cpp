// The GBK converter and the byte rules on GBK text: any bytes in, no crash, and text that
// converts to GBK converts back to the same UTF-8.
#include "text/gbk.h"
#include "text/gbk_text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    const std::string utf8 = divuza::text::gbkToUtf8(in);
    if (const auto gbk = divuza::text::utf8ToGbk(in))
        if (divuza::text::gbkToUtf8(*gbk) != in)
            std::abort();
    divuza::text::firstNonGbkCharacter(in);
    divuza::text::withoutSpaces(in);
    divuza::text::isChineseCharacters(in);
    divuza::text::findAsciiByte(in, '_');
    (void)utf8;
    return 0;
}
