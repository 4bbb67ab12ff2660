#pragma once
// Command dispatch of divuza-cli. Each command is a function taking its arguments.
#include "app/startup.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace divuza::cli {

using Args = std::vector<std::string>;

struct Context {
    FILE *out;
    FILE *err;
};

using Command = std::function<int(const Args &, Context &)>;

struct CommandInfo {
    const char *name;
    const char *usage; ///< one line of help
    Command run;
};

/// Registers a command; called by the command files at static-initialisation time.
bool registerCommand(CommandInfo info);

/// Runs the command line (without the program name). Returns the exit code.
int run(const Args &args, FILE *out, FILE *err);

/// Prepares the data folder and the database as the app's first start does.
/// Prints a message and returns nothing when that fails.
std::optional<app::StartResult> prepareData(Context &ctx);

/// Small helpers for command options.
bool hasFlag(const Args &args, const std::string &flag);
std::string optionValue(const Args &args, const std::string &option, const std::string &fallback = {});

} // namespace divuza::cli
