// Poetry mode in the core: pairing and storing 100 collected characters (10,000 names) in batches
// of 250, one transaction each, as the window's worker does (target: well under 200 ms, so that
// `divuza-cli poetry` with 100 characters finishes within 0.2 s as a whole process).
#include "db/database.h"
#include "db/schema.h"
#include "generation/poetry.h"
#include "numerology/pools.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace divuza;

static void BM_Poetry100Characters(benchmark::State &state) {
    const auto file = std::filesystem::temp_directory_path() / "divuza-bench-poetry.db";
    const std::string chars(numerology::characterPool(numerology::Pool::Girls).substr(0, 200));
    for (auto _ : state) {
        state.PauseTiming();
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        auto db = db::Database::open(file);
        db::createSchema(*db);
        std::atomic<bool> cancel{false};
        state.ResumeTiming();
        const auto names = generation::combinationNames("李", generation::combinationCharacters(chars));
        size_t listed = 0;
        generation::runPoetryNames(&*db, "李", names, cancel, 250,
                                   [&](std::vector<generation::NameCandidate> &&b, size_t) { listed += b.size(); });
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_Poetry100Characters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
