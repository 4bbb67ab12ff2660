// divuza-cli: the command-line front to the core. Output is UTF-8.
#include "cli/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv) {
    // Batch commands answer a query a line: piped output goes out in large writes.
    static char outBuffer[1 << 16];
    if (!isatty(fileno(stdout)))
        std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int rc = divuza::cli::run(args, stdout, stderr);
    // Output cut short (a full disk, /dev/full) is a failure, never an exit 0 over a short file.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        std::fprintf(stderr, "无法写入标准输出: %s\n", error ? std::strerror(error) : "写入失败");
        return 1;
    }
    return rc;
}
