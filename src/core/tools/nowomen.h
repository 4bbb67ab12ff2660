#pragma once
// The fixed page "nowomen.htm" of the score report window ("关于女性不宜"): plain text, GBK.
#include <filesystem>
#include <string>

namespace divuza::tools {

/// The text, written unchanged (no markup).
std::string noWomenText();

/// Writes "nowomen.htm" into `dataFolder` (replacing it) and returns its path; empty on failure.
std::filesystem::path writeNoWomenPage(const std::filesystem::path &dataFolder);

} // namespace divuza::tools
