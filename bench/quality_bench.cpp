// Name-quality checks over 1,000,000 random three-character names drawn from the pools
// (target: over 1 million names a second on one core, so filtering never slows a run).
#include "numerology/pools.h"
#include "quality/name_quality.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace divuza;

namespace {

std::vector<std::string> randomNames(size_t count) {
    const char *surnames[] = {"李", "王", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const std::string_view pools[] = {numerology::characterPool(numerology::Pool::Boys),
                                      numerology::characterPool(numerology::Pool::Girls)};
    std::mt19937 rng(42);
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string_view pool = pools[i % 2];
        std::uniform_int_distribution<size_t> pick(0, pool.size() / 2 - 1);
        names.push_back(std::string(surnames[rng() % 10]) + std::string(pool.substr(2 * pick(rng), 2)) +
                        std::string(pool.substr(2 * pick(rng), 2)));
    }
    return names;
}

void BM_CheckName(benchmark::State &state) {
    const auto names = randomNames(1000000);
    quality::checkName("李明轩", "李"); // build the tables outside the timing
    for (auto _ : state)
        for (const std::string &name : names)
            benchmark::DoNotOptimize(quality::checkName(name, std::string_view(name).substr(0, 2)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_CheckName)->Unit(benchmark::kMillisecond);

void BM_PassesAllOptions(benchmark::State &state) {
    const auto names = randomNames(1000000);
    const quality::QualityOptions options{{"仄平平", "平平仄", "仄仄平"}, true, true};
    quality::checkName("李明轩", "李");
    for (auto _ : state)
        for (const std::string &name : names)
            benchmark::DoNotOptimize(quality::passesQualityOptions(options, name, std::string_view(name).substr(0, 2)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_PassesAllOptions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
