// A tool writing 100 MB of compiler-like lines, read through the runner
// into the Messages view's model (the view never painted), against reading
// the same tool's pipe with plain read() into a buffer; alternately, one
// pair per iteration, each timed by this process's CPU (user and system,
// every thread). The ratio is the runner's over the plain read's; the
// target is at most 2. peak_mb is the runner's peak resident memory over
// what the process held before it started the tool (the target is under
// 64):
//   bench_tool_output --benchmark_repetitions=5

#include "addin/ide/BuildProfile.h"
#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolRunner.h"
#include "addin/outtools/ToolRuns.h"
#include "bench/support/RatioReporter.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

extern char** environ;

namespace {

constexpr std::size_t kOutputBytes = 100u << 20;

// FPC's and GCC's forms, warnings mostly, an error now and then.
std::string WriteOutput(const TemporaryFolder& folder) {
    const std::string path = folder.File("compile.log");
    std::ofstream out(path, std::ios::binary);
    char line[160];
    std::size_t written = 0;
    for (int i = 0; written < kOutputBytes; ++i) {
        const int length =
            i % 3 == 0 ? std::snprintf(line, sizeof line,
                                       "src/module%d.c:%d:%d: warning: unused variable 'v%d'\n",
                                       i % 97, i % 4000 + 1, i % 60 + 1, i)
            : i % 101 == 0
                ? std::snprintf(line, sizeof line,
                                "unit%d.pas(%d,%d) Error: Identifier not found \"x%d\"\n", i % 89,
                                i % 3000 + 1, i % 70 + 1, i)
                : std::snprintf(line, sizeof line,
                                "unit%d.pas(%d,%d) Warning: Variable \"x%d\" does not seem to be "
                                "initialized\n",
                                i % 89, i % 3000 + 1, i % 70 + 1, i);
        out.write(line, length);
        written += static_cast<std::size_t>(length);
    }
    return path;
}

double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/status in kB.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return 0;
}

// The peak resident size starts again from what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// `cat file` read with read() into a buffer; false when it failed.
bool ReadPlainly(const std::string& file) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    char cat[] = "/bin/cat";
    std::string name = file;
    char* argv[] = {cat, name.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, cat, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    static char buffer[65536];
    std::size_t total = 0;
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        total += static_cast<std::size_t>(got);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    benchmark::DoNotOptimize(total);
    return failed == 0 && total >= kOutputBytes;
}

// The tool `cat file` through the runner, until it has ended.
bool ReadThroughTheRunner(const std::string& file, TToolRuns& runs, long& peakKb) {
    const TExternalTool tool{"cat", "/bin/cat", "", "\"" + file + "\""};
    const long before = StatusKb("VmRSS");
    ResetPeak();
    ToolRunner::Start(tool, nullptr, nullptr, &runs);
    while (runs.Running() != 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    peakKb = StatusKb("VmHWM") - before;
    return true;
}

void BM_RunnerOverPlainRead(benchmark::State& state) {
    TemporaryFolder folder;
    const std::string file = WriteOutput(folder);
    TMainWindow window(QStringLiteral("Host"));
    IPtr<THostServices> services(new THostServices(BuildProfile::kIdeVersion, &window));
    BorlandIDEServices = services->AsInterface();
    double plainTime = 0;
    double runnerTime = 0;
    double runnerGuiTime = 0;
    long peakKb = 0;
    bool plainFirst = true;
    {
        TToolRuns runs(nullptr);
        for (auto _ : state) {
            for (const bool plain : {plainFirst, !plainFirst}) {
                const double start = ProcessSeconds();
                const double guiStart = ThreadSeconds();
                long peak = 0;
                if (!(plain ? ReadPlainly(file) : ReadThroughTheRunner(file, runs, peak))) {
                    state.SkipWithError("the tool did not run");
                    break;
                }
                (plain ? plainTime : runnerTime) += ProcessSeconds() - start;
                if (!plain) {
                    runnerGuiTime += ThreadSeconds() - guiStart;
                }
                peakKb = std::max(peakKb, peak);
            }
            plainFirst = !plainFirst;
        }
    }
    BorlandIDEServices = nullptr;
    const auto runs = static_cast<double>(state.iterations());
    SetRatio(state, runnerTime, plainTime);
    state.counters["plain_ms"] = 1e3 * plainTime / runs;
    state.counters["runner_ms"] = 1e3 * runnerTime / runs;
    // Of which the GUI thread's: taking the newest lines into the model.
    state.counters["gui_ms"] = 1e3 * runnerGuiTime / runs;
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024;
}

class ToolOutputRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        std::printf(
            "\n100 MB of compiler lines through the runner into the Messages view's model over "
            "a plain read of the same pipe, process CPU (median of the repetitions; the target "
            "is at most 2)\n");
        PrintRatios(3);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("ratio:runner/plain_read_100MB", BM_RunnerOverPlainRead)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    ToolOutputRatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
