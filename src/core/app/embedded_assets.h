#pragma once
// Blobs carried inside the program (defined by the divuza_assets library the build generates).
#include <string_view>

namespace divuza::app {

/// The shipped application database as packed data.
std::string_view packedDatabase();

} // namespace divuza::app
