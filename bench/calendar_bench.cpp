// The calendar's hot paths: four pillars of 1,000,000 random moments, the lunar date of every
// day 1901-02-19 .. 2048-12-31 and the almanac of every day 1900-01-31 .. 2100-12-31 (in the core
// and as the whole `divuza-cli almanac -` process, target under 0.2 s). Rates are reported as
// items per second; compare them with another calendar library measured on the same machine.
#include "calendar/almanac.h"
#include "calendar/chinese_calendar.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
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

static std::vector<GregorianDate> everyCalendarDay() {
    std::vector<GregorianDate> days;
    const GregorianDate &a = kFirstCalendarDate, &b = kLastCalendarDate;
    for (long n = daysSince1901(a.year, a.month, a.day); n <= daysSince1901(b.year, b.month, b.day); ++n)
        days.push_back(dateFromDays1901(n));
    return days;
}

static void BM_AlmanacEveryDay(benchmark::State &state) {
    const std::vector<GregorianDate> days = everyCalendarDay();
    for (auto _ : state) {
        size_t sum = 0;
        for (const GregorianDate &d : days) {
            DayAlmanac a;
            almanacOf(d, a);
            sum += officerName(a.officer).size() + spiritName(a.spirit).size() + clashText(a).size() + a.auspicious;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(days.size()));
}
BENCHMARK(BM_AlmanacEveryDay)->Unit(benchmark::kMillisecond);

#ifdef DIVUZA_CLI
// The whole command-line process: `divuza-cli almanac -` reading all 73,384 days, one a line.
static void BM_AlmanacCommandEveryDay(benchmark::State &state) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string input = (dir / "divuza-almanac-days.txt").string();
    if (FILE *f = std::fopen(input.c_str(), "w")) {
        for (const GregorianDate &d : everyCalendarDay())
            std::fprintf(f, "%04d-%02d-%02d\n", d.year, d.month, d.day);
        std::fclose(f);
    }
    const std::string output = (dir / "divuza-almanac-lines.txt").string();
    for (auto _ : state) {
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&io, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char program[] = DIVUZA_CLI, command[] = "almanac", dash[] = "-";
        char *argv[] = {program, command, dash, nullptr};
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, program, &io, nullptr, argv, environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&io);
        if (status != 0)
            state.SkipWithError("divuza-cli almanac - failed");
    }
    state.counters["lines"] = static_cast<double>(everyCalendarDay().size());
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_AlmanacCommandEveryDay)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK_MAIN();
