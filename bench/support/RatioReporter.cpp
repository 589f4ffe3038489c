/*
 * Gathers the "ratio" value of each repetition while the benchmark library reports its runs, then
 * sums each run name's values up as a median with its range. FSamples fills only during
 * RunBenchmarks, so RatioOf and PrintRatios have nothing to give before it. SetRatio writes the
 * counter under the same literal key that ReportRuns looks up; the two must change together.
 */
#include "bench/support/RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto ratio = run.counters.find("ratio");
        // Repeated runs also report aggregate rows such as the mean, which carry the counter too
        // and would count as extra samples.
        if (!run.error_occurred && run.run_type == Run::RT_Iteration &&
            ratio != run.counters.end()) {
            FSamples[run.run_name.str()].push_back(ratio->second.value);
        }
    }
}

std::vector<std::string> RatioReporter::RunNames() const {
    std::vector<std::string> names;
    for (const auto& [name, samples] : FSamples) {
        names.push_back(name);
    }
    return names;
}

std::optional<RatioReporter::Ratio> RatioReporter::RatioOf(const std::string& runName) const {
    const auto found = FSamples.find(runName);
    if (found == FSamples.end() || found->second.empty()) {
        return std::nullopt;
    }
    std::vector<double> samples = found->second;
    std::sort(samples.begin(), samples.end());
    const std::size_t m = samples.size();
    // Sorted samples 1, 2, 4, 9 give (2 + 4) / 2 = 3; an odd number gives the middle one.
    const double median = m % 2 == 1 ? samples[m / 2] : (samples[m / 2 - 1] + samples[m / 2]) / 2;
    return Ratio{median, samples.front(), samples.back(), m};
}

void RatioReporter::PrintRatios(int decimals) const {
    for (const std::string& name : RunNames()) {
        // Never nullopt here: a name enters FSamples together with its first sample.
        const Ratio ratio = *RatioOf(name);
        std::printf("  %-24s %6.*f  [%zu samples, %.*f .. %.*f]\n", name.c_str(), decimals,
                    ratio.Median, ratio.Samples, decimals, ratio.Low, decimals, ratio.High);
    }
    std::fflush(stdout);
}

int RunBenchmarks(int& argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void SetRatio(benchmark::State& state, double top, double bottom) {
    state.counters["ratio"] = bottom > 0 ? top / bottom : 0;
}
