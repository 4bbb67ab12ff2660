#pragma once
// Reading the lines of a batch input with a bound on each line, so one huge line never becomes
// one huge allocation.
#include <cstddef>
#include <cstdio>
#include <string>

namespace divuza::text {

/// Longest batch line accepted: a name or a date is a few dozen bytes.
inline constexpr std::size_t kMaxBatchLineBytes = 4096;

enum class LineRead {
    Line,    ///< `line` holds the next line without its LF
    TooLong, ///< the next line was longer than the bound: read to its end and dropped, `line` empty
    End,     ///< no more input
};

/// Reads the next line of `in`. Keeps at most `maxBytes` bytes of a line in memory; the last line
/// may lack its LF.
LineRead readBoundedLine(std::FILE *in, std::string &line, std::size_t maxBytes = kMaxBatchLineBytes);

} // namespace divuza::text
