#include "text/line_reader.h"

namespace divuza::text {

LineRead readBoundedLine(std::FILE *in, std::string &line, std::size_t maxBytes) {
    line.clear();
    bool tooLong = false, any = false;
    int c;
    // getc_unlocked reads from the stream's buffer: no call into the C library per byte.
    while ((c = getc_unlocked(in)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (tooLong)
            continue;
        if (line.size() == maxBytes) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line += static_cast<char>(c);
    }
    if (!any)
        return LineRead::End;
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

} // namespace divuza::text
