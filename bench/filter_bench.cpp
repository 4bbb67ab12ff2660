// One filter pass over 100,000 stored names of one surname (target: the whole command-line run,
// `divuza-cli filter super --surname 李 --db <file>`, under 0.3 s). The database is left in the
// temporary folder as divuza-filter-bench.db so the command line can be timed on it.
#include "db/database.h"
#include "db/schema.h"
#include "generation/engine.h"
#include "lists/filters.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace divuza;

namespace {

constexpr int kNames = 100000;

db::Database &benchDatabase() {
    static std::optional<db::Database> db = [] {
        const auto file = std::filesystem::temp_directory_path() / "divuza-filter-bench.db";
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
        auto opened = db::Database::open(file);
        db::createSchema(*opened);
        const char *chars[] = {"明", "轩", "子", "涵", "浩", "宇", "欣", "怡", "俊", "杰", "思", "雨", "嘉", "懿",
                               "博", "文", "佳", "琪", "梓", "萱", "晨", "阳", "若", "曦", "一", "诺", "天", "佑",
                               "可", "馨", "雅", "静", "泽", "楷", "皓", "然", "沐", "辰", "锦", "程", "安", "宁",
                               "书", "瑶", "乐", "言", "知", "行", "清", "和", "远", "航", "星", "河", "景", "澄"};
        const int n = static_cast<int>(std::size(chars));
        db::Database::Transaction tx(*opened);
        // Every name is stored (no duplicate check): the filter reads rows, it never meets the check.
        for (int i = 0; i < kNames; ++i) {
            std::string name = std::string("李") + chars[i % n] + chars[(i / n) % n];
            if (i >= n * n)
                name += chars[(i / (n * n)) % n];
            const auto c = generation::scoreName(name, "李", generation::Mode::Classic);
            opened->exec(
                "INSERT INTO \"生成名字\" (\"名字\", \"汉字拼音\", \"汉字五行\", \"汉字笔画\", \"康熙笔画\", "
                "\"五格\", \"评分\", \"模式\", \"姓氏\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {c.fullName, c.pinyin, c.elements, c.strokes, c.kangxiStrokes, c.grids, c.score, "经典", "李"});
        }
        tx.commit();
        return opened;
    }();
    return *db;
}

} // namespace

static void BM_SuperFilterInitialSettings(benchmark::State &state) {
    auto &db = benchDatabase();
    size_t rows = 0;
    for (auto _ : state)
        rows = lists::runSuperFilter(db, "李", {}).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SuperFilterInitialSettings)->Unit(benchmark::kMillisecond);

static void BM_SuperFilterElementsAndStrokes(benchmark::State &state) {
    auto &db = benchDatabase();
    lists::SuperFilterSettings s;
    s.elements.second = {true, {false, true, true, false, false}};
    s.strokeKind = lists::SuperFilterSettings::StrokeKind::Kangxi;
    s.totalStrokes = {true, 20, 40};
    s.allPinyin = {true, "ng"};
    size_t rows = 0;
    for (auto _ : state)
        rows = lists::runSuperFilter(db, "李", s).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SuperFilterElementsAndStrokes)->Unit(benchmark::kMillisecond);

static void BM_AuspiciousFilterInitialSettings(benchmark::State &state) {
    auto &db = benchDatabase();
    size_t rows = 0;
    for (auto _ : state)
        rows = lists::runAuspiciousFilter(db, "李", {}).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_AuspiciousFilterInitialSettings)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
