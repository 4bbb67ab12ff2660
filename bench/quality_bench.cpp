// Name-quality checks over 1,000,000 random three-character names drawn from the pools
// (target: over 1 million names a second on one core, so filtering never slows a run).
#include "numerology/pools.h"
#include "quality/name_quality.h"
#include "quality/pairing.h"

#include "random_names.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace divuza;

namespace {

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

// The pairing judgement of every given name, as the filter of a run asks it (arg 0) and as a
// report forms it with its reason (arg 1).
void BM_Pairing(benchmark::State &state) {
    const auto names = randomNames(1000000);
    const bool withReason = state.range(0) == 1;
    quality::pairsWell("明轩");
    for (auto _ : state)
        for (const std::string &name : names) {
            const std::string_view given = std::string_view(name).substr(2);
            if (withReason)
                benchmark::DoNotOptimize(quality::judgePairing(given));
            else
                benchmark::DoNotOptimize(quality::pairsWell(given));
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_Pairing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
