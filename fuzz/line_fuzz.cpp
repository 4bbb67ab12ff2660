// The batch line reader on any bytes: no crash; a line it gives is never longer than the bound
// and holds no LF; every byte of the input is read exactly once, a line or a dropped line at a time.
#include "text/line_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the bound (small ones reach "too long" often); the rest is the input.
    const size_t bound = data[0] == 0 ? divuza::text::kMaxBatchLineBytes : data[0] % 64;
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    std::FILE *in = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
    if (!in)
        return 0;
    size_t lines = 0, breaks = 0;
    for (char c : input)
        breaks += c == '\n';
    std::string line;
    for (divuza::text::LineRead r; (r = divuza::text::readBoundedLine(in, line, bound)) != divuza::text::LineRead::End;
         ++lines) {
        if (line.size() > bound || line.find('\n') != std::string::npos)
            std::abort();
        if (r == divuza::text::LineRead::TooLong && !line.empty())
            std::abort();
    }
    std::fclose(in);
    // One read per LF, plus one for a last line without it.
    const bool openLast = !input.empty() && input.back() != '\n';
    if (lines != breaks + (openLast ? 1 : 0))
        std::abort();
    return 0;
}
