#pragma once
// The console table, and the "ratio" counter of every repetition kept per
// run name, for a summary of medians after the table. A benchmark that runs
// two implementations alternately in one loop reports their time ratio
// there, so both see the same machine load.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        double Median;
        double Low;
        double High;
        std::size_t Samples;
    };

    void ReportRuns(const std::vector<Run>& runs) override;

    // Run names that reported a ratio, in name order.
    std::vector<std::string> RunNames() const;
    // nullopt when no repetition of the run reported one.
    std::optional<Ratio> RatioOf(const std::string& runName) const;

    // One line per run name: the median, the samples and their range, with
    // `decimals` digits after the point.
    void PrintRatios(int decimals) const;

private:
    std::map<std::string, std::vector<double>> FSamples;
};

// The calling thread's CPU time: what each side of an alternating benchmark
// is timed by.
double ThreadSeconds();

// The "ratio" counter the reporter collects: `top` over `bottom`, 0 when
// `bottom` took no time.
void SetRatio(benchmark::State& state, double top, double bottom);

// Runs the registered benchmarks with `reporter`, as BENCHMARK_MAIN does;
// the program's exit status.
int RunBenchmarks(int& argc, char** argv, RatioReporter& reporter);
