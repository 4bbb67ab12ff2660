// The per-candidate database work of a generation run: duplicate check plus insert, for
// 5,000 names in one transaction (target: under 20 ms).
#include "db/database.h"
#include "db/schema.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace divuza;

static void BM_DuplicateCheckAndInsert5000(benchmark::State &state) {
    const auto file = std::filesystem::temp_directory_path() / "divuza-bench.db";
    std::vector<std::string> names;
    const char *chars[] = {"明", "轩", "子", "涵", "浩", "宇", "欣", "怡", "俊", "杰", "思", "雨"};
    for (int i = 0; i < 5000; ++i)
        names.push_back(std::string("李") + chars[i % 12] + chars[(i / 12) % 12] + std::to_string(i / 144));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + "-wal");
        std::filesystem::remove(file.string() + "-shm");
        auto db = db::Database::open(file);
        db::createSchema(*db);
        state.ResumeTiming();
        db::Database::Transaction tx(*db);
        for (const auto &name : names) {
            if (!db->queryOne("select  *  FROM  生成名字  where  名字 = ?", {name}))
                db->exec("INSERT INTO 生成名字 (名字, 汉字拼音, 汉字五行, 汉字笔画, 康熙笔画, 五格, 评分, 模式, 姓氏) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                         {name, "lǐ míng xuān ", "木-水-土", "7-8-10", "7-8-10", "8,15,18,11,25", 100, "经典", "李"});
        }
        tx.commit();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_DuplicateCheckAndInsert5000)->Unit(benchmark::kMillisecond);


BENCHMARK_MAIN();
