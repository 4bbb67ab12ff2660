// divuza-cli: the command-line front to the core. Output is UTF-8.
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The reason of the first failed write to standard output (0 while none failed).
int outputError = 0;

// Standard output as the commands write it: every write goes out whole or fails the stream, and
// the first failure's reason is kept for the message at the end (errno is long gone by then).
ssize_t writeOutput(void *, const char *bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (outputError == 0)
                outputError = n < 0 ? errno : EIO;
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

} // namespace

int main(int argc, char **argv) {
    FILE *out = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, writeOutput, nullptr, nullptr});
    if (!out)
        out = stdout;
    // Batch commands answer a query a line: piped output goes out in large writes, a terminal
    // sees each line as it is made.
    static char outBuffer[1 << 16];
    std::setvbuf(out, outBuffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof outBuffer);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int rc = divuza::cli::run(args, out, stderr);
    // Output cut short (a full disk, /dev/full) is a failure, never an exit 0 over a short file.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(stderr, "无法写入标准输出: %s\n", std::strerror(outputError ? outputError : EIO));
        return 1;
    }
    return rc;
}
