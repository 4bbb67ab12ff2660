// Generation runs in the core against a database file: a classic run of 5,000 attempts with
// storing (target: under 50 ms; with the pairing judgement on (arg 1) no more than 20 % over the
// run without it (arg 0)), and a combination of 100 characters (10,000 names).
#include "db/database.h"
#include "db/schema.h"
#include "generation/engine.h"
#include "numerology/pools.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace divuza;

namespace {
std::optional<db::Database> freshDatabase(const std::filesystem::path &file) {
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    auto db = db::Database::open(file);
    db::createSchema(*db);
    return db;
}
} // namespace

static void BM_ClassicRun5000(benchmark::State &state) {
    const auto file = std::filesystem::temp_directory_path() / "divuza-bench-gen.db";
    std::mt19937 rng(1);
    generation::AttemptOptions o;
    o.mode = generation::Mode::Classic;
    o.surname = "李";
    o.anyPairing = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshDatabase(file);
        state.ResumeTiming();
        db::Database::Transaction tx(*db);
        for (int j = 0; j < 5000; ++j)
            if (auto r = generation::generateAttempt({"三字", true, false}, o, rng); r.candidate)
                generation::scoreAndStore(*db, *r.candidate);
        tx.commit();
    }
}
BENCHMARK(BM_ClassicRun5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_Combination100Characters(benchmark::State &state) {
    const auto file = std::filesystem::temp_directory_path() / "divuza-bench-comb.db";
    const std::string chars(numerology::characterPool(numerology::Pool::Boys).substr(0, 200));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshDatabase(file);
        state.ResumeTiming();
        db::Database::Transaction tx(*db);
        const auto names = generation::combinationNames("李", generation::combinationCharacters(chars));
        for (const auto &name : names)
            generation::scoreAndStore(*db, generation::scoreName(name, "李", generation::Mode::Combination));
        tx.commit();
        state.counters["names"] = static_cast<double>(names.size());
    }
}
BENCHMARK(BM_Combination100Characters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
