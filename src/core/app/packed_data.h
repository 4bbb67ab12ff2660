#pragma once
// The packed form of large blobs: int32 magic 0x033E0F0D (little-endian), uint32 unpacked
// length, then one zlib stream. Used by the shipped database and the surname-origin texts.
#include <string>
#include <string_view>

namespace divuza::app {

inline constexpr unsigned kPackedMagic = 0x033E0F0D;

/// Unpacks; a wrong magic, input shorter than 8 bytes or a broken stream give empty data.
std::string unpack(std::string_view packed);

/// Packs `data` (best compression).
std::string pack(std::string_view data);

} // namespace divuza::app
