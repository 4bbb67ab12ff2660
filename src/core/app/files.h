#pragma once
// Whole-file reads and writes of bytes (the pages and databases the program writes).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace divuza::app {

/// Writes bytes to a file, replacing it. False when the file could not be written whole.
bool writeFileBytes(const std::filesystem::path &file, std::string_view bytes);

/// The bytes of a file; empty optional when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

} // namespace divuza::app
