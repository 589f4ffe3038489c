// Loading and saving the configuration document, beside pugixml alone
// parsing the same bytes. Items are tools, so the rate shows the cost per tool.

#include "bench/config/ConfigFiles.h"
#include "platform/xml/NativeXml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// Called after the timing loop, when the iteration count is final: 50 passes over 1000 tools count
// as 50000 items.
void CountTools(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PugixmlLoadBuffer(benchmark::State& state) {
    const std::string text = ConfigFiles::Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document each pass puts its construction and destruction into the measured time.
        // load_buffer parses a private copy, so text stays intact for the next pass.
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
    }
    CountTools(state);
}

void BM_ReadFromString(benchmark::State& state) {
    const std::string text = ConfigFiles::Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Built inside the loop like the pugixml document above, so both timings include setup and
        // teardown.
        TNativeXml xml("OutToolsCfg");
        xml.ReadFromString(text);
        benchmark::DoNotOptimize(xml.Root());
    }
    CountTools(state);
}

void BM_PugixmlLoadFile(benchmark::State& state) {
    // The first request for a count writes the file here, outside the timed loop.
    const std::string& path = ConfigFiles::Path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(path.c_str()));
    }
    CountTools(state);
}

void BM_LoadFromFile(benchmark::State& state) {
    const std::string& path = ConfigFiles::Path(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TNativeXml xml("OutToolsCfg");
        xml.LoadFromFile(path);
        benchmark::DoNotOptimize(xml.Root());
    }
    CountTools(state);
}

void BM_WriteToString(benchmark::State& state) {
    TNativeXml xml("OutToolsCfg");
    // Parsed once before timing starts, so the loop measures only the writing of an already loaded
    // document.
    xml.ReadFromString(ConfigFiles::Text(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(xml.WriteToString());
    }
    CountTools(state);
}

// Saves over the same file that the load benchmarks read. Being registered last, it runs after
// them in the default order.
void BM_SaveToFile(benchmark::State& state) {
    const std::string& path = ConfigFiles::Path(static_cast<int>(state.range(0)));
    TNativeXml xml("OutToolsCfg");
    xml.LoadFromFile(path);
    for (auto _ : state) {
        xml.SaveToFile(path);
    }
    CountTools(state);
}

// Shared by all six benchmarks, so their rates can be compared at equal tool counts.
void ToolCounts(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_PugixmlLoadBuffer)->Apply(ToolCounts);
BENCHMARK(BM_ReadFromString)->Apply(ToolCounts);
BENCHMARK(BM_PugixmlLoadFile)->Apply(ToolCounts);
BENCHMARK(BM_LoadFromFile)->Apply(ToolCounts);
BENCHMARK(BM_WriteToString)->Apply(ToolCounts);
BENCHMARK(BM_SaveToFile)->Apply(ToolCounts);

}  // namespace
