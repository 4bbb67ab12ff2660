// divuza-cli generate / combine: name generation runs as the window makes them; pool: the characters
// a run draws from.
#include "app/baby_profile.h"
#include "app/program_state.h"
#include "calendar/birth_chart.h"
#include "cli/commands.h"
#include "cli/profile_json.h"
#include "db/database.h"
#include "generation/engine.h"
#include "numerology/characters.h"
#include "numerology/pools.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"
#include "text/gbk_text.h"
#include "tools/surname_origin.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace divuza::cli {
namespace {

using generation::Mode;
using generation::NameCandidate;

// Stores rows in batches of one transaction each and prints a batch once it is committed, so a
// killed run keeps (and has shown) every finished batch and a failed store is never shown as made.
// The write lock is taken only while a batch is stored, not while its names are made.
class BatchStore {
public:
    BatchStore(db::Database &db, Context &ctx, bool json, bool repeats)
        : db_(db), ctx_(ctx), printer_(ctx, json), repeats_(repeats) {
        db_.tuneForBulkWork();
        pending_.reserve(kBatch);
    }

    /// False (after printing why) when the batch could not be stored.
    bool add(NameCandidate row) {
        if (failed_)
            return false;
        pending_.push_back(std::move(row));
        return pending_.size() < kBatch || flush();
    }
    bool flush() {
        if (failed_)
            return false;
        if (pending_.empty())
            return true;
        if (!db_.begin()) {
            // BEGIN IMMEDIATE has waited for the write lock already.
            std::fprintf(ctx_.err, "数据库正被另一个程序写入，请稍后再试\n");
            failed_ = true;
            pending_.clear();
            return false;
        }
        if (!generation::storeNew(db_, pending_, repeats_ ? &known_ : nullptr) || !db_.commit())
            return fail();
        for (const auto &r : pending_)
            printer_.print(r);
        pending_.clear();
        return true;
    }
    /// Commits what is pending and closes the output; false when the last commit failed.
    bool finish() {
        const bool ok = flush();
        printer_.finish();
        return ok;
    }

private:
    static constexpr size_t kBatch = 20000;
    bool fail() {
        std::fprintf(ctx_.err, "保存名字失败: %s\n", db_.lastError().c_str());
        failed_ = true;
        db_.rollback();
        pending_.clear();
        return false;
    }
    db::Database &db_;
    Context &ctx_;
    RowPrinter printer_;
    std::vector<NameCandidate> pending_;
    // A random run draws the same name again and again: the names it has stored or met stored are
    // not looked up again (a combination run pairs each name once, so keeps none).
    bool repeats_;
    generation::NameSet known_;
    bool failed_ = false;
};

/// A whole decimal number in [min, max]; nothing for anything else.
std::optional<long> wholeNumber(const std::string &text, long min, long max) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < min || v > max)
        return std::nullopt;
    return v;
}

std::optional<std::mt19937> makeRng(const Args &args, Context &ctx) {
    const std::string seed = optionValue(args, "--seed");
    if (seed.empty()) {
        std::random_device rd;
        return std::mt19937(rd());
    }
    const auto v = wholeNumber(seed, 0, 4294967295L);
    if (!v) {
        std::fprintf(ctx.err, "--seed 必须是 0 到 4294967295 的整数: %s\n", seed.c_str());
        return std::nullopt;
    }
    return std::mt19937(static_cast<unsigned>(*v));
}

constexpr long kMaxAttempts = 1000000;

int refuse(Context &ctx, const std::string &gbkMessage) {
    std::fprintf(ctx.err, "%s\n", utf8(gbkMessage).c_str());
    return 1;
}

int cmdGenerate(const Args &args, Context &ctx) {
    const char *usage = "用法: divuza-cli generate --surname 姓 --sex 男|女 --length 2|3|4 --mode 经典|高分|明星 "
                        "[--fixed 字 --position 2|3|4] [--elements 金木…] [--auto-favourable \"YYYY-MM-DD HH\"] "
                        "[--attempts N] [--seed N] [--tone-pattern 平仄…]… [--no-bad-homophones] "
                        "[--common-chars-only] [--no-quality-filter] [--any-pairing] [--avoid 长辈姓名,…] [--any-sex-lean] [--json] "
                        "[--db 路径]\n";
    auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    auto fixed = gbkArgument(ctx, optionValue(args, "--fixed"));
    auto elements = gbkArgument(ctx, optionValue(args, "--elements"));
    if (!surname || !fixed || !elements)
        return 2;
    const std::string sex = optionValue(args, "--sex", "男");
    const std::string length = optionValue(args, "--length", "3");
    const std::string modeName = optionValue(args, "--mode", "经典");
    Mode mode = modeName == "经典"   ? Mode::Classic
                : modeName == "高分" ? Mode::HighScore
                : modeName == "明星" ? Mode::Star
                                     : Mode::None;
    if (mode == Mode::None || (sex != "男" && sex != "女") || (length != "2" && length != "3" && length != "4")) {
        std::fprintf(ctx.err, "%s", usage);
        return 2;
    }
    if (!text::isChineseCharacters(text::withoutSpaces(*surname))) {
        std::fprintf(ctx.err, "--surname 必须是汉字\n");
        return 2;
    }
    const std::string position = optionValue(args, "--position", "2");
    if (position != "2" && position != "3" && position != "4") {
        std::fprintf(ctx.err, "--position 只能是 2、3 或 4: %s\n", position.c_str());
        return 2;
    }
    const std::string attemptsText = optionValue(args, "--attempts");
    const auto attemptsGiven = wholeNumber(attemptsText, 0, kMaxAttempts);
    if (!attemptsText.empty() && !attemptsGiven) {
        std::fprintf(ctx.err, "--attempts 必须是 0 到 %ld 的整数: %s\n", kMaxAttempts, attemptsText.c_str());
        return 2;
    }
    auto rng = makeRng(args, ctx);
    if (!rng)
        return 2;

    app::BabyProfile p = app::BabyProfile::defaults();
    p.surname = *surname;
    p.male = sex == "男";
    p.nameLength = app::nameLengthText(std::atoi(length.c_str()));
    p.fixedOn = !fixed->empty();
    if (p.fixedOn) {
        p.fixedCharacter = *fixed;
        p.fixedPosition = position;
    }
    app::applySurnameElements(p, [](const std::string &ch) { return numerology::elementOf(ch); });
    for (size_t i = 0; i < elements->size(); i += 2) {
        const int e = i + 2 <= elements->size() ? app::elementIndex(elements->substr(i, 2)) : -1;
        if (e < 0) {
            std::fprintf(ctx.err, "--elements 只能包含 金木水火土\n");
            return 2;
        }
        p.elements[e] = true;
    }
    if (const auto r = app::checkProfile(p))
        return refuse(ctx, r->message);
    if (const std::string birth = optionValue(args, "--auto-favourable"); !birth.empty()) {
        // "YYYY-MM-DD HH": the favourable elements of that birth time tick their boxes.
        const auto favourable = favourableOfBirthOption(ctx, "--auto-favourable", birth);
        if (!favourable)
            return 2;
        p.autoMatch = true;
        app::applyAutoMatch(p, *favourable);
    }
    if (const auto r = app::checkElementCount(p))
        return refuse(ctx, r->message);

    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const generation::RunShape shape{p.nameLength, p.male, mode == Mode::Star};
    generation::AttemptOptions options;
    options.mode = mode;
    options.surname = p.surname;
    options.fixedOn = p.fixedOn;
    options.fixedPosition = p.fixedPosition;
    options.fixedCharacter = p.fixedCharacter;
    options.elements = p.elements;
    // Name-quality options: --tone-pattern may be given several times.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--tone-pattern")
            continue;
        const auto pattern = i + 1 < args.size() ? gbkArgument(ctx, args[i + 1]) : std::optional<std::string>();
        if (!pattern || !quality::isTonePattern(*pattern)) {
            std::fprintf(ctx.err, "--tone-pattern 只能由“平”“仄”组成，例如 仄平平\n");
            return 2;
        }
        options.quality.tonePatterns.push_back(*pattern);
    }
    options.quality.noBadHomophones = hasFlag(args, "--no-bad-homophones");
    options.quality.commonCharsOnly = hasFlag(args, "--common-chars-only");
    // Names that sound like a bad word or hold an unsuitable character stay out unless asked for.
    options.quality.noFaults = !hasFlag(args, "--no-quality-filter");
    options.anySexLean = hasFlag(args, "--any-sex-lean");
    options.anyPairing = hasFlag(args, "--any-pairing");
    const auto elders = avoidOption(args, ctx, tools::listedSurnames(*db));
    if (!elders)
        return 2;
    options.elders = *elders;
    const long attempts = attemptsGiven ? *attemptsGiven : (mode == Mode::Classic ? 5000 : 2000);
    // A settings error shows at the first attempt, before anything is printed or stored.
    std::optional<generation::AttemptResult> first;
    if (attempts > 0) {
        first = generation::generateAttempt(shape, options, *rng);
        if (first->settingsError)
            return refuse(ctx, *first->settingsError);
    }
    BatchStore store(*db, ctx, hasFlag(args, "--json"), true);
    size_t unpaired = 0;
    for (long j = 0; j < attempts; ++j) {
        auto result = j == 0 ? std::move(*first) : generation::generateAttempt(shape, options, *rng);
        if (result.settingsError) {
            store.finish();
            return refuse(ctx, *result.settingsError);
        }
        unpaired += result.pairingSkipped;
        if (result.candidate && !store.add(std::move(*result.candidate))) {
            store.finish();
            return 1;
        }
    }
    const bool ok = store.finish();
    sayUnpaired(ctx, unpaired);
    return ok ? 0 : 1;
}

int cmdCombine(const Args &args, Context &ctx) {
    auto surname = nameArgument(ctx, optionValue(args, "--surname"));
    auto chars = gbkArgument(ctx, optionValue(args, "--chars"));
    if (!surname || !chars)
        return 2;
    if (text::withoutSpaces(*surname).empty()) {
        std::fprintf(ctx.err,
                     "用法: divuza-cli combine --surname 姓 --chars 文字 [--no-quality-filter] [--any-pairing] "
                     "[--json] [--db 路径]\n");
        return 2;
    }
    const auto characters = generation::combinationCharacters(*chars);
    if (tooManyCharacters(ctx, characters.size()))
        return 2;
    auto db = openDatabase(args, ctx);
    if (!db)
        return 1;
    const auto elders = avoidOption(args, ctx, tools::listedSurnames(*db));
    if (!elders)
        return 2;
    // The names are scored and stored as they are paired, never held all at once.
    const std::string s = text::withoutSpaces(*surname);
    BatchStore store(*db, ctx, hasFlag(args, "--json"), false);
    const bool filter = !hasFlag(args, "--no-quality-filter");
    const bool anyPairing = hasFlag(args, "--any-pairing");
    size_t unpaired = 0;
    for (const auto &a : characters)
        for (const auto &b : characters) {
            if ((filter && quality::hasFault(s + a + b, s)) ||
                !generation::passesProfileOptions(a + b, true, true, *elders))
                continue;
            if (!anyPairing && !quality::pairsWell(a + b)) {
                ++unpaired;
                continue;
            }
            if (!store.add(generation::scoreName(s + a + b, *surname, Mode::Combination))) {
                store.finish();
                return 1;
            }
        }
    const bool ok = store.finish();
    sayUnpaired(ctx, unpaired);
    return ok ? 0 : 1;
}

int cmdPool(const Args &args, Context &ctx) {
    static const std::pair<const char *, numerology::Pool> pools[] = {{"boys", numerology::Pool::Boys},
                                                                      {"girls", numerology::Pool::Girls},
                                                                      {"star-boys", numerology::Pool::StarBoys},
                                                                      {"star-girls", numerology::Pool::StarGirls}};
    const std::string name = positionalArgument(args).value_or(std::string());
    for (const auto &[key, pool] : pools) {
        if (name != key)
            continue;
        const std::string_view characters = numerology::characterPool(pool);
        if (hasFlag(args, "--json"))
            std::fprintf(ctx.out, "{\"pool\": %s, \"characters\": %s}\n", jsonUtf8String(key).c_str(),
                         jsonString(characters).c_str());
        else
            std::fprintf(ctx.out, "%s\n", utf8(characters).c_str());
        return 0;
    }
    if (name.empty())
        std::fprintf(ctx.err, "请给出字库: boys、girls、star-boys 或 star-girls\n");
    else
        std::fprintf(ctx.err, "未知的字库: %s（可选 boys、girls、star-boys、star-girls）\n", name.c_str());
    return 2;
}

const bool registered =
    registerCommand(
        {"generate",
         "generate --surname 姓 --sex 男|女 --length 2|3|4 --mode 经典|高分|明星 [...]  生成名字并存入数据库",
         cmdGenerate,
         "--surname= --sex= --length= --mode= --fixed= --position= --elements= --auto-favourable= "
         "--attempts= --seed= --tone-pattern= --no-bad-homophones --common-chars-only --no-quality-filter --avoid= "
         "--any-sex-lean --any-pairing --json --db="}) &&
    registerCommand(
        {"combine",
         "combine --surname 姓 --chars 文字 [--no-quality-filter] [--any-pairing] [--avoid 长辈姓名] [--json]   组合模式取名",
         cmdCombine, "--surname= --chars= --no-quality-filter --any-pairing --avoid= --json --db="}) &&
    registerCommand({"pool", "pool boys|girls|star-boys|star-girls [--json]   列出取名字库的字", cmdPool, "--json"});

} // namespace

RowPrinter::RowPrinter(Context &ctx, bool json) : ctx_(ctx), json_(json) {
    if (json_)
        std::fprintf(ctx_.out, "[");
}

void RowPrinter::print(const NameCandidate &r, const std::vector<std::pair<std::string, std::string>> &extras) {
    ++count_;
    if (json_) {
        std::fprintf(ctx_.out,
                     "%s\n  {\"序号\": %zu, \"名字\": %s, \"汉字拼音\": %s, \"汉字五行\": %s, \"汉字笔画\": %s, "
                     "\"康熙笔画\": %s, \"五格\": %s, \"评分\": %d",
                     count_ > 1 ? "," : "", count_, jsonString(r.fullName).c_str(), jsonString(r.pinyin).c_str(),
                     jsonString(r.elements).c_str(), jsonString(r.strokes).c_str(), jsonString(r.kangxiStrokes).c_str(),
                     jsonString(r.grids).c_str(), r.score);
        for (const auto &[key, value] : extras)
            std::fprintf(ctx_.out, ", \"%s\": %s", key.c_str(), jsonString(value).c_str());
        std::fprintf(ctx_.out, "}");
    } else {
        std::fprintf(ctx_.out, "%zu\t%s\t%s\t%s\t%s\t%s\t%s\t%d", count_, utf8(r.fullName).c_str(),
                     utf8(r.pinyin).c_str(), utf8(r.elements).c_str(), utf8(r.strokes).c_str(),
                     utf8(r.kangxiStrokes).c_str(), utf8(r.grids).c_str(), r.score);
        for (const auto &cell : extras)
            std::fprintf(ctx_.out, "\t%s", utf8(cell.second).c_str());
        std::fprintf(ctx_.out, "\n");
    }
}

void RowPrinter::finish() {
    if (json_)
        std::fprintf(ctx_.out, "%s]\n", count_ ? "\n" : "");
}

void sayUnpaired(Context &ctx, size_t count) {
    if (count > 0)
        std::fprintf(ctx.err, "因搭配生硬未列出 %zu 个名字（加 --any-pairing 全部列出）\n", count);
}

bool tooManyCharacters(Context &ctx, size_t count) {
    if (count <= generation::kMaxCombinationCharacters)
        return false;
    std::fprintf(ctx.err, "最多组合 %zu 个汉字（%zu 个名字），现有 %zu 个\n", generation::kMaxCombinationCharacters,
                 generation::kMaxCombinationCharacters * generation::kMaxCombinationCharacters, count);
    return true;
}

void printNameRows(Context &ctx, const std::vector<NameCandidate> &rows, bool json, const ExtraCells &extra) {
    RowPrinter printer(ctx, json);
    for (size_t i = 0; i < rows.size(); ++i)
        printer.print(rows[i], extra ? extra(i) : std::vector<std::pair<std::string, std::string>>{});
    printer.finish();
}

} // namespace divuza::cli
