#pragma once
// Command dispatch of divuza-cli. Each command is a function taking its arguments.
#include "app/startup.h"
#include "calendar/chinese_calendar.h"
#include "db/database.h"
#include "generation/engine.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    /// The options the command knows, space-separated; a trailing "=" marks one that takes a value
    /// ("--surname= --json"). When given, any other "--" option is refused before the command runs,
    /// and "--help" prints `usage` unless the list names "--help" (the command then answers it).
    const char *options = nullptr;
};

/// Registers a command; called by the command files at static-initialisation time.
bool registerCommand(CommandInfo info);

/// Runs the command line (without the program name). Returns the exit code.
int run(const Args &args, FILE *out, FILE *err);

/// Prepares the data folder and the database as the app's first start does.
/// Prints a message and returns nothing when that fails.
std::optional<app::StartResult> prepareData(Context &ctx);

/// The database named by --db (a missing file starts as a copy of the shipped one), else the
/// data folder's, prepared as at first start. Prints why and gives nothing on failure.
std::optional<db::Database> openDatabase(const Args &args, Context &ctx);

/// A GBK text as UTF-8 for the terminal.
std::string utf8(std::string_view gbk);
/// A GBK text as a JSON string literal (UTF-8, quoted and escaped).
std::string jsonString(std::string_view gbk);
/// A UTF-8 text (a file path, say) as a JSON string literal.
std::string jsonUtf8String(std::string_view utf8Text);
/// A UTF-8 argument as GBK; prints which character has no GBK form and gives nothing.
std::optional<std::string> gbkArgument(Context &ctx, const std::string &utf8Text);

/// The first argument that is neither a flag nor the value of one of the `valued` options.
std::optional<std::string> positionalArgument(const Args &args, std::initializer_list<const char *> valued = {});

/// Cells printed after 评分 for row i: (JSON key in UTF-8, GBK value) pairs.
using ExtraCells = std::function<std::vector<std::pair<std::string, std::string>>(size_t row)>;
/// Name rows as `generate` prints them: tab-separated 序号, 名字, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画,
/// 五格, 评分 (then the extra cells), or with `json` an array of objects with those keys.
void printNameRows(Context &ctx, const std::vector<generation::NameCandidate> &rows, bool json,
                   const ExtraCells &extra = {});

/// The batch form "-" of a per-query command: runs `one` for every non-blank line of standard input
/// (a trailing CR removed) as if that line had been given in its place. With `oneLine` (JSON) the
/// line breaks of each answer are removed so that every answer is one line. Gives 1 when any query
/// failed, else 0.
int forEachStdinLine(Context &ctx, bool oneLine, const std::function<int(const std::string &, Context &)> &one);
/// Reads the next line of standard input without its line end; false at the end of input. A line
/// longer than text::kMaxBatchLineBytes is skipped with one error line and sets `failed`.
/// (Reads through the C stream's buffer: std::cin, synchronised with it, takes one byte a call.)
bool readStdinLine(std::string &line, Context &ctx, bool &failed);
/// A name argument as GBK: refused with one line when it holds a NUL byte, has no GBK form or is
/// longer than text::kMaxNameCharacters characters.
std::optional<std::string> nameArgument(Context &ctx, const std::string &utf8Text);

/// nameArgument for a whole Chinese name (surname and given name, at least two characters),
/// spaces removed; prints why and gives nothing otherwise.
std::optional<std::string> fullNameArgument(Context &ctx, const std::string &utf8Text);

/// The "--surname" option as GBK without spaces: empty when not given, nothing (after saying why)
/// when refused, as anything but Chinese characters is.
std::optional<std::string> surnameOption(const Args &args, Context &ctx);

/// Prints name rows as they are made, in the layout of printNameRows: tab-separated lines, or one
/// JSON array whose objects follow one another (closed by finish()).
class RowPrinter {
public:
    RowPrinter(Context &ctx, bool json);
    void print(const generation::NameCandidate &row,
               const std::vector<std::pair<std::string, std::string>> &extras = {});
    void finish();

private:
    Context &ctx_;
    bool json_;
    size_t count_ = 0;
};

/// Refuses more characters than a combination or poetry run pairs, with the message saying so.
bool tooManyCharacters(Context &ctx, size_t count);

/// Says on standard error how many names a run passed over because their characters do not pair.
void sayUnpaired(Context &ctx, size_t count);

/// A moment as the calendar commands read it: "YYYY-MM-DD", optionally followed by " HH", " HH:MM"
/// or " HH:MM:SS" (required with `needTime`, refused without `allowTime`), and nothing after it
/// but blanks ("12xyz" is refused, not read as 12). False for anything else or a day that does not exist.
bool parseMoment(const std::string &s, calendar::DateTime &t, bool needTime, bool allowTime);

/// The favourable elements (GBK) of a birth time given to `option` as "YYYY-MM-DD HH[:MM]", read by
/// parseMoment; prints why and gives nothing when it is refused or outside the calendar.
std::optional<std::string> favourableOfBirthOption(Context &ctx, const std::string &option, const std::string &text);

/// Small helpers for command options.
bool hasFlag(const Args &args, const std::string &flag);
std::string optionValue(const Args &args, const std::string &option, const std::string &fallback = {});

} // namespace divuza::cli
