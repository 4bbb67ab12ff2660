#pragma once
// Whole-file reads and writes of bytes (the pages and databases the program writes).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace divuza::app {

/// Writes bytes to a file, replacing it as a whole (through a temporary file beside it and a
/// rename). False when it could not be written whole; the previous file then stays as it was.
bool writeFileBytes(const std::filesystem::path &file, std::string_view bytes);

/// A new, empty, uniquely named file beside `file` for writers that produce the file themselves;
/// empty path when the folder cannot be written. Finish with replaceWithFile.
std::filesystem::path temporarySibling(const std::filesystem::path &file);

/// Renames a finished temporary file over `file`; on failure the temporary file is removed.
bool replaceWithFile(const std::filesystem::path &temporary, const std::filesystem::path &file);

/// The bytes of a file; empty optional when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

} // namespace divuza::app
