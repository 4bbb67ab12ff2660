#pragma once
// The name-quality fields shared by `check` and `score --json`.
#include "quality/name_quality.h"

#include <string>

namespace divuza::cli {

/// `"声调": [..], "平仄": "..", "谐音": [..], "名字是词": ".."|null` (no braces), UTF-8.
std::string qualityJsonFields(const quality::NameQuality &q);

} // namespace divuza::cli
