// divuza-cli: the command-line front to the core. Output is UTF-8.
#include "cli/commands.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return divuza::cli::run(args, stdout, stderr);
}
