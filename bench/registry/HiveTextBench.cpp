// Parsing and writing a hive of N values, all in one key and spread over
// 20 keys side by side: with names found in constant time, one key of N
// values costs about what 20 keys of N/20 do.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/winapi/RegText.h"

namespace {

RegHive::Key Hive(int values, int keys) {
    RegHive::Key root;
    for (int index = 0; index < values; ++index) {
        const RegHive::KeyPath path = {"Software", "Values", "K" + std::to_string(index % keys)};
        root.Create(path);
        root.Find(path)->SetString("Value " + std::to_string(index),
                                   "C:\\Program Files\\Tool " + std::to_string(index) + ".exe");
    }
    return root;
}

void BM_Parse(benchmark::State& state) {
    const std::string text =
        RegText::Format(Hive(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RegText::Parse(text, "bench.reg"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Format(benchmark::State& state) {
    const RegHive::Key hive =
        Hive(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(RegText::Format(hive));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// {values, keys}
BENCHMARK(BM_Parse)->Args({20000, 1})->Args({20000, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Format)->Args({20000, 1})->Args({20000, 20})->Unit(benchmark::kMillisecond);

}  // namespace
