// divuza-cli: the command-line front to the core. Output is UTF-8.
#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv) {
    // Batch commands answer a query a line: piped output goes out in large writes.
    static char outBuffer[1 << 16];
    if (!isatty(fileno(stdout)))
        std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    std::vector<std::string> args(argv + 1, argv + argc);
    return divuza::cli::run(args, stdout, stderr);
}
