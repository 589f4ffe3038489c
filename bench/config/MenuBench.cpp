// Building the add-in's menu from a configuration: loading the file, one
// entry per tool and the keyboard binding with every hotkey, as at the
// IDE's start, against the host's real services.

#include "addin/core/BuildProfile.h"
#include "addin/core/LsToolsMenu.h"
#include "bench/config/ConfigFiles.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace {

void BM_BuildMenu(benchmark::State& state) {
    const TemporaryFolder folder;
    const std::string config = folder.File("OutToolsCfg.cfg");
    std::ofstream(config, std::ios::binary) << ConfigFiles::Text(static_cast<int>(state.range(0)));
    TMainWindow window(QStringLiteral("Host"));
    IPtr<THostServices> services(new THostServices(BuildProfile::kIdeVersion, &window));
    BorlandIDEServices = services->AsInterface();
    for (auto _ : state) {
        LsToolsMenu::Initialize();
        LsToolsMenu::InitWizard(services->AsInterface(), config);
        state.PauseTiming();
        benchmark::DoNotOptimize(services->Keymap().Keys().size());
        LsToolsMenu::Finalize();
        state.ResumeTiming();
    }
    BorlandIDEServices = nullptr;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_BuildMenu)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
