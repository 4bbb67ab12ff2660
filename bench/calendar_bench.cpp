// The calendar's hot paths: four pillars of 1,000,000 random moments and the lunar date of
// every day 1901-02-19 .. 2048-12-31. Rates are reported as items per second; compare them
// with another calendar library measured on the same machine (see the report of the change).
#include "calendar/chinese_calendar.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace divuza::calendar;

static void BM_FourPillarsRandomMoments(benchmark::State &state) {
    std::mt19937 rng(20150822);
    const long first = daysSince1901(1901, 2, 19), last = daysSince1901(2048, 12, 31);
    std::uniform_int_distribution<long> day(first, last);
    std::uniform_int_distribution<int> sec(0, 86399);
    std::vector<DateTime> moments;
    moments.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        const GregorianDate d = dateFromDays1901(day(rng));
        const int s = sec(rng);
        moments.push_back(DateTime{d.year, d.month, d.day, s / 3600, s / 60 % 60, s % 60});
    }
    for (auto _ : state) {
        long sum = 0;
        for (const DateTime &t : moments) {
            const FourPillars p = fourPillarsOf(t);
            sum += p.year + p.month + p.day + p.hour;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(moments.size()));
}
BENCHMARK(BM_FourPillarsRandomMoments)->Unit(benchmark::kMillisecond);

static void BM_SolarToLunarEveryDay(benchmark::State &state) {
    std::vector<GregorianDate> days;
    for (long n = daysSince1901(1901, 2, 19); n <= daysSince1901(2048, 12, 31); ++n)
        days.push_back(dateFromDays1901(n));
    for (auto _ : state) {
        long sum = 0;
        for (const GregorianDate &d : days) {
            LunarDate l;
            solarToLunar(d, l);
            sum += l.day + l.month;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
}
BENCHMARK(BM_SolarToLunarEveryDay)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
