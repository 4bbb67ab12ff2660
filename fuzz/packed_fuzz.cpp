// Packed-data unpacking: a damaged or hostile block never crashes and never allocates beyond the cap.
#include "app/packed_data.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string out = divuza::app::unpack(std::string_view(reinterpret_cast<const char *>(data), size));
    if (out.size() > divuza::app::kMaxUnpackedLength)
        std::abort();
    return 0;
}
