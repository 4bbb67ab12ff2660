// Scoring during generation: nameScore with the per-name strings (pinyin, elements, strokes,
// Kangxi strokes, five-grid text) of 1,000,000 random three-character names drawn from the
// pools (target: over 2 million names a second on one core), and pinyinOf over 1,000,000
// characters (target: over 100 million characters a second, 50 times a common JavaScript
// pinyin library's rate here).
#include "numerology/characters.h"
#include "numerology/grids.h"
#include "numerology/pools.h"

#include "random_names.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace divuza::numerology;

namespace {

void BM_NameScoreWithStrings(benchmark::State &state) {
    const auto names = randomNames(1000000);
    kangxiStrokes("李"); // build the tables outside the timing
    for (auto _ : state) {
        for (const std::string &name : names) {
            const std::string_view surname = std::string_view(name).substr(0, 2);
            benchmark::DoNotOptimize(nameScore(name, surname));
            benchmark::DoNotOptimize(pinyinOf(name));
            benchmark::DoNotOptimize(elementString(name));
            benchmark::DoNotOptimize(strokeString(name));
            benchmark::DoNotOptimize(kangxiStrokeString(name));
            benchmark::DoNotOptimize(fiveGridText(computeFiveGrids(name, surname)));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_NameScoreWithStrings)->Unit(benchmark::kMillisecond);

void BM_NameScoreOnly(benchmark::State &state) {
    const auto names = randomNames(1000000);
    kangxiStrokes("李");
    for (auto _ : state)
        for (const std::string &name : names)
            benchmark::DoNotOptimize(nameScoreValue(name, std::string_view(name).substr(0, 2)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_NameScoreOnly)->Unit(benchmark::kMillisecond);

void BM_PinyinOfMillionCharacters(benchmark::State &state) {
    std::string text;
    const std::string_view pool = characterPool(Pool::Girls);
    while (text.size() < 2000000)
        text.append(pool.substr(0, std::min(pool.size(), 2000000 - text.size())));
    kangxiStrokes("李");
    for (auto _ : state)
        benchmark::DoNotOptimize(pinyinOf(text));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * text.size() / 2));
}
BENCHMARK(BM_PinyinOfMillionCharacters)->Unit(benchmark::kMillisecond);

// The reading stored for every generated name (surname readings and given-name readings looked
// up by code; target: over 20 million names a second).
void BM_NamePinyin(benchmark::State &state) {
    auto names = randomNames(1000000);
    for (size_t i = 0; i < names.size(); i += 10) // some polyphonic surnames with their own reading
        names[i].replace(0, 2, i % 20 ? "单" : "曾");
    kangxiStrokes("李");
    for (auto _ : state)
        for (const std::string &name : names)
            benchmark::DoNotOptimize(namePinyin(name, std::string_view(name).substr(0, 2)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_NamePinyin)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
