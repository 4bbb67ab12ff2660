// The per-candidate database work of a generation run: the duplicate check plus insert of
// generation::scoreAndStore, for 5,000 names in one transaction (target: under 15 ms).
#include "db/database.h"
#include "db/schema.h"
#include "generation/engine.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace divuza;

static void BM_DuplicateCheckAndInsert5000(benchmark::State &state) {
    const auto file = std::filesystem::temp_directory_path() / "divuza-bench.db";
    std::vector<generation::NameCandidate> names;
    const char *chars[] = {"明", "轩", "子", "涵", "浩", "宇", "欣", "怡", "俊", "杰", "思", "雨"};
    for (int i = 0; i < 5000; ++i) {
        generation::NameCandidate c;
        c.fullName = std::string("李") + chars[i % 12] + chars[(i / 12) % 12] + std::to_string(i / 144);
        c.surname = "李";
        c.mode = "经典";
        c.pinyin = "lǐ míng xuān ";
        c.elements = "木-水-土";
        c.strokes = c.kangxiStrokes = "7-8-10";
        c.grids = "8,15,18,11,25";
        c.score = 100;
        names.push_back(c);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        auto db = db::Database::open(file);
        db::createSchema(*db);
        state.ResumeTiming();
        db::Database::Transaction tx(*db);
        for (const auto &c : names)
            benchmark::DoNotOptimize(generation::scoreAndStore(*db, c));
        tx.commit();
        state.PauseTiming(); // closing (the checkpoint of the write-ahead log) is not per-name work
        db.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_DuplicateCheckAndInsert5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
