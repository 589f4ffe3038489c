// What the add-in adds to the IDE's start: `idehost --print-menu` bare and
// with the add-in, alternately, one pair per iteration, each in a fresh
// process whose CPU time (user and system) is taken from the kernel. The
// ratio is the add-in's run over the bare one; the summary gives its median
// over the repetitions:
//   bench_startup --benchmark_repetitions=15

#include "bench/support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string BinFolder = LS_BIN_DIR;

// CPU seconds of one run of the host, or -1 when it failed.
double HostCpuSeconds(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (failed != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_AddinOverBareStart(benchmark::State& state) {
    const std::string host = BinFolder + "/idehost";
    const std::vector<std::string> bare{host, "--ide", "2007", "--print-menu"};
    const std::vector<std::string> withAddin{
        host, "--ide", "2007", "--print-menu", "--expert", BinFolder + "/LsIDETools_2007.so"};
    double bareTime = 0;
    double addinTime = 0;
    bool bareFirst = true;
    for (auto _ : state) {
        for (const bool bareRun : {bareFirst, !bareFirst}) {
            const double seconds = HostCpuSeconds(bareRun ? bare : withAddin);
            if (seconds < 0) {
                state.SkipWithError("idehost --print-menu failed");
                return;
            }
            (bareRun ? bareTime : addinTime) += seconds;
        }
        bareFirst = !bareFirst;
    }
    const auto runs = static_cast<double>(state.iterations());
    SetRatio(state, addinTime, bareTime);
    state.counters["bare_ms"] = 1e3 * bareTime / runs;
    state.counters["addin_ms"] = 1e3 * addinTime / runs;
}

class StartRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        std::printf(
            "\nidehost --print-menu with the add-in over without, process CPU "
            "(median of the repetitions)\n");
        PrintRatios(3);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A registry of its own, with no expert registered, and no display.
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    ::setenv("LS_REGISTRY", hive.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::RegisterBenchmark("ratio:addin/bare", BM_AddinOverBareStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    StartRatioReporter reporter;
    const int status = RunBenchmarks(argc, argv, reporter);
    std::filesystem::remove(hive);
    return status;
}
