#include "app/packed_data.h"

#include <cstdint>
#include <zlib.h>

namespace divuza::app {
namespace {
uint32_t readLe32(std::string_view s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}
void writeLe32(std::string &s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
} // namespace

std::string unpack(std::string_view packed) {
    if (packed.size() < 8 || readLe32(packed, 0) != kPackedMagic)
        return {};
    const uint64_t stated = readLe32(packed, 4);
    // The stated length is outside input: refuse what no zlib stream of this size can yield
    // (deflate expands at most about 1032:1) and anything beyond a sane blob size.
    const uint64_t streamBytes = packed.size() - 8;
    if (stated > kMaxUnpackedLength || stated > streamBytes * 1032 + 64)
        return {};
    // The stream is inflated into a buffer of twice the stated length; what it yields is returned.
    std::string out(static_cast<size_t>(stated * 2), '\0');
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data() + 8));
    zs.avail_in = static_cast<uInt>(packed.size() - 8);
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&zs, Z_FINISH);
    const size_t produced = out.size() - zs.avail_out;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END && !((rc == Z_OK || rc == Z_BUF_ERROR) && zs.avail_out == 0))
        return {};
    out.resize(produced);
    return out;
}

std::string pack(std::string_view data) {
    std::string out;
    writeLe32(out, kPackedMagic);
    writeLe32(out, static_cast<uint32_t>(data.size()));
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string z(bound, '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &bound, reinterpret_cast<const Bytef *>(data.data()),
              static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    z.resize(bound);
    return out + z;
}

} // namespace divuza::app
