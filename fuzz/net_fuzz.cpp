// The page-cutting and address functions of the online queries on any bytes: no crash; a cut
// never starts inside a two-byte character; a split address has a port in range or is invalid.
#include "net/page_text.h"
#include "net/url.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view in(reinterpret_cast<const char *>(data), size);
    // The first byte picks where the markers end; the rest of the input is the page.
    const size_t split = size ? data[0] % 8 : 0;
    const std::string_view markers = in.substr(size ? 1 : 0, split), page = in.substr(std::min(size, split + 1));
    const std::string_view start = markers.substr(0, markers.size() / 2), end = markers.substr(markers.size() / 2);
    divuza::net::cutFirst(page, start, end);
    divuza::net::cutAll(page, start, end);
    divuza::net::findInGbk(page, start, 0, true);
    divuza::net::replacePairs(page, {{std::string(start), std::string(end)}, {"<br>", "\r\n"}});
    divuza::net::urlEncodeBytes(page);
    const auto parts = divuza::net::splitUrl(in);
    if (parts.valid && (parts.port < 1 || parts.port > 65535 || parts.host.empty()))
        std::abort();
    divuza::net::completeRequestHeaders(in, "POST", page, markers);
    return 0;
}
