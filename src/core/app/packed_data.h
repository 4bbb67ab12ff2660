#pragma once
// The packed form of large blobs: int32 magic 0x033E0F0D (little-endian), uint32 unpacked
// length, then one zlib stream. Used by the shipped database and the surname-origin texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace divuza::app {

inline constexpr unsigned kPackedMagic = 0x033E0F0D;

/// Largest unpacked length accepted; a larger stated length is treated as damage.
inline constexpr uint64_t kMaxUnpackedLength = 256ull * 1024 * 1024;

/// Unpacks; a wrong magic, input shorter than 8 bytes, a broken stream or a stated length that
/// is too large (beyond kMaxUnpackedLength or beyond what the stream could yield) give empty data.
std::string unpack(std::string_view packed);

/// Packs `data` (best compression).
std::string pack(std::string_view data);

} // namespace divuza::app
