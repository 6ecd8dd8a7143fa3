// Day counting beside the standard library's civil calendar doing the same work in the same run.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/CalendarRules.h"
#include "core/DayWeekCount.h"

using namespace spanly;

namespace {

// The first and last day numbers both decoders walk; the civil-calendar side reads day n as kEpoch
// plus n days, so both benchmarks decode the same days.
constexpr int kFirstDay = -693593;
constexpr int kLastDay = 2958465;
const auto kEpoch = std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};

// The fixed seed gives every run, and both counting benchmarks, the same 4096 pairs; each date is
// a random day number in the range, decoded.
std::vector<std::pair<YearMonthDay, YearMonthDay>> RandomPairs() {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> day(kFirstDay, kLastDay);
    std::vector<std::pair<YearMonthDay, YearMonthDay>> pairs(4096);
    for (auto& [a, b] : pairs) {
        a = DayNumberToDate(day(random));
        b = DayNumberToDate(day(random));
    }
    return pairs;
}

std::string Digits(std::int64_t value) {
    char buffer[24];
    // to_chars writes the digits with no terminator and returns their end, which bounds the
    // string; 24 characters hold any 64-bit value with its sign.
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

// The same count written on the civil calendar: two encodings, the difference, the rounding
// and the two texts.
DayWeekCount ChronoCount(YearMonthDay first, YearMonthDay second) {
    using namespace std::chrono;
    const year_month_day a{year{first.Year}, month{first.Month}, day{first.Day}};
    const year_month_day b{year{second.Year}, month{second.Month}, day{second.Day}};
    if (!a.ok() || !b.ok()) throw std::invalid_argument("date");
    DayWeekCount count;
    // The absolute difference makes the order of the dates irrelevant. Weeks round to nearest: 10
    // days give 10 / 7 = 1.43 and 1 week, 11 days give 1.57 and 2.
    count.Days = std::fabs(static_cast<double>((sys_days{b} - sys_days{a}).count()));
    count.Weeks = std::llrint(count.Days / 7);
    count.DayText = Digits(static_cast<std::int64_t>(count.Days));
    count.WeekText = Digits(count.Weeks);
    return count;
}

void BM_CountDaysAndWeeks(benchmark::State& state) {
    const auto pairs = RandomPairs();
    std::size_t i = 0;
    for (auto _ : state) {
        // Masking with 4095 wraps the index over the 4096 pairs without a division.
        const auto& [a, b] = pairs[i++ & 4095];
        benchmark::DoNotOptimize(CountDaysAndWeeks(a, b));
    }
}
BENCHMARK(BM_CountDaysAndWeeks);

void BM_ChronoCountDaysAndWeeks(benchmark::State& state) {
    const auto pairs = RandomPairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ & 4095];
        benchmark::DoNotOptimize(ChronoCount(a, b));
    }
}
BENCHMARK(BM_ChronoCountDaysAndWeeks);

void BM_DecodeWholeRange(benchmark::State& state) {
    for (auto _ : state) {
        unsigned sum = 0;
        // Summing the days keeps the decoding from being optimised away; the unsigned sum may
        // wrap, which is defined.
        for (int n = kFirstDay; n <= kLastDay; ++n) sum += DayNumberToDate(n).Day;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kLastDay - kFirstDay + 1));
}
BENCHMARK(BM_DecodeWholeRange)->Unit(benchmark::kMillisecond);

void BM_ChronoDecodeWholeRange(benchmark::State& state) {
    using namespace std::chrono;
    for (auto _ : state) {
        unsigned sum = 0;
        for (int n = kFirstDay; n <= kLastDay; ++n) {
            sum += unsigned{year_month_day{kEpoch + days{n}}.day()};
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * (kLastDay - kFirstDay + 1));
}
BENCHMARK(BM_ChronoDecodeWholeRange)->Unit(benchmark::kMillisecond);

}  // namespace
