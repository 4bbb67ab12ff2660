// Ziwei charts: compute and render 100,000 charts over a spread of lunar dates, hours, sexes and levels.
#include "ziwei/ziwei.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

namespace zw = divuza::ziwei;

struct Input {
    zw::ZiweiRequest request;
    zw::ZiweiCalendarFacts facts;
};

std::vector<Input> inputs(int count, int level, int detail) {
    std::vector<Input> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) {
        Input in;
        in.request = {2015, 8, 22, i % 24, i % 60, i % 2 == 1, level, detail};
        in.facts.lunarYear = 1901 + i % 148;
        in.facts.lunarMonth = 1 + (i / 7) % 12;
        in.facts.lunarDay = 1 + (i / 3) % 30;
        in.facts.leap = i % 29 == 0;
        in.facts.pillars = {1 + i % 60, 1 + (i / 5) % 60, 1 + (i / 11) % 60, 1 + (i / 2) % 60};
        v.push_back(in);
    }
    return v;
}

void BM_ComputeAndRender100k(benchmark::State &state) {
    const auto v = inputs(100000, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        size_t bytes = 0;
        for (const Input &in : v)
            bytes += zw::renderZiweiChart(zw::computeZiweiChart(in.request, in.facts)).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_ComputeAndRender100k)->Args({3, 3})->Args({0, 0})->Unit(benchmark::kMillisecond);

void BM_ComputeOnly100k(benchmark::State &state) {
    const auto v = inputs(100000, 3, 3);
    for (auto _ : state) {
        int sum = 0;
        for (const Input &in : v)
            sum += zw::computeZiweiChart(in.request, in.facts).mingPalace;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_ComputeOnly100k)->Unit(benchmark::kMillisecond);

// The whole request: the date checked, the lunar date and pillars from the calendar, chart and text.
void BM_FromCalendarAndRender100k(benchmark::State &state) {
    std::vector<zw::ZiweiRequest> v;
    v.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        v.push_back({1902 + i % 146, 1 + i % 12, 1 + (i / 12) % 28, i % 24, i % 60, i % 2 == 1, 3, 3});
    for (auto _ : state) {
        size_t bytes = 0;
        for (const zw::ZiweiRequest &r : v)
            bytes += zw::renderZiweiChart(*zw::computeZiweiChart(r).chart).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_FromCalendarAndRender100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
