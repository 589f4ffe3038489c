// Building the add-in's menu from a configuration: loading the file, one
// entry per tool and the keyboard binding with every hotkey, as at the
// IDE's start, against the host's real services; and the start with the
// unload that tears the menu down again, for 100,000 and 200,000 tools
// alternately in one loop: linear costs keep their time ratio near 2.

#include "addin/core/LsToolsMenu.h"
#include "addin/ide/BuildProfile.h"
#include "bench/config/ConfigFiles.h"
#include "bench/support/RatioReporter.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int FewerTools = 100000;
constexpr int MoreTools = 200000;
constexpr double MostRatio = 2.2;

// The host's window and services, and a tools file in a folder of its own.
class Host {
public:
    Host() : FServices(new THostServices(BuildProfile::kIdeVersion, &FWindow)) {
        BorlandIDEServices = FServices->AsInterface();
    }
    ~Host() { BorlandIDEServices = nullptr; }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void Configure(const std::string& text) const {
        std::ofstream(FConfig, std::ios::binary) << text;
    }
    void Start() {
        LsToolsMenu::Initialize();
        LsToolsMenu::InitWizard(FServices->AsInterface(), FConfig);
        benchmark::DoNotOptimize(FServices->Keymap().Keys().size());
    }
    static void Unload() { LsToolsMenu::Finalize(); }

private:
    TemporaryFolder FFolder;
    std::string FConfig = FFolder.File("OutToolsCfg.cfg");
    TMainWindow FWindow{QStringLiteral("Host")};
    IPtr<THostServices> FServices;
};

void BM_BuildMenu(benchmark::State& state) {
    Host host;
    host.Configure(ConfigFiles::Text(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        host.Start();
        state.PauseTiming();
        Host::Unload();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The start and unload of MoreTools over those of FewerTools.
void BM_StartAndUnloadRatio(benchmark::State& state) {
    Host host;
    const std::string fewer = ConfigFiles::Text(FewerTools);
    const std::string more = ConfigFiles::Text(MoreTools);
    double fewerTime = 0;
    double moreTime = 0;
    bool fewerFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool runFewer = (side == 0) == fewerFirst;
            host.Configure(runFewer ? fewer : more);
            const double t0 = ThreadSeconds();
            host.Start();
            Host::Unload();
            (runFewer ? fewerTime : moreTime) += ThreadSeconds() - t0;
        }
        fewerFirst = !fewerFirst;
    }
    const auto runs = static_cast<double>(state.iterations());
    SetRatio(state, moreTime, fewerTime);
    state.counters["fewer_ms"] = 1e3 * fewerTime / runs;
    state.counters["more_ms"] = 1e3 * moreTime / runs;
}

BENCHMARK(BM_BuildMenu)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartAndUnloadRatio)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);

class MenuRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        for (const std::string& name : RunNames()) {
            const Ratio ratio = *RatioOf(name);
            std::printf(
                "\nStart and unload, %d tools over %d tools, alternating in one benchmark "
                "(median of the repetitions): %.2f  (target <= %.1f%s)  [%zu samples, %.2f .. "
                "%.2f]\n",
                MoreTools, FewerTools, ratio.Median, MostRatio,
                ratio.Median <= MostRatio ? "" : ", NOT MET", ratio.Samples, ratio.Low, ratio.High);
        }
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    MenuRatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
