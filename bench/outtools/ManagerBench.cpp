// The external tools manager with many tools: opening it (the list with
// every tool's icon) for 1,000 and 10,000 tools, and one add, one modify and
// one delete with 10,000 tools beside saving the file alone, in one run.

#include "addin/core/LsToolsMenu.h"
#include "addin/ide/BuildProfile.h"
#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/LsFrmOutTools.h"
#include "addin/outtools/ToolsConfig.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HotKey.h"
#include "platform/vcl/ListView.h"
#include "platform/xml/NativeXml.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <fstream>

namespace {

// Tool files as users have them: scripts, documents, system programs and a
// few that are gone, each tool a file of its own.
class ToolFiles {
public:
    explicit ToolFiles(int count) {
        TNativeXml xml("OutToolsCfg");
        xml.Root()->WriteAttributeBool("ListViewStyleLarge", false);
        const char* const programs[] = {"/bin/sh", "/usr/bin/env", "/usr/bin/cmake"};
        for (int i = 0; i < count; ++i) {
            std::string path = FFolder.File("tool" + std::to_string(i));
            switch (i % 6) {
                case 0:
                case 1:
                    path += ".sh";
                    std::ofstream(path) << "#!/bin/sh\n";
                    ::chmod(path.c_str(), 0755);
                    break;
                case 2:
                case 3:
                    path += ".txt";
                    std::ofstream(path) << "notes\n";
                    break;
                case 4:
                    path = programs[i % std::size(programs)];
                    break;
                default:
                    path += ".gone";
            }
            TXmlNode* tool = xml.Root()->NodeNew("OutTools");
            tool->WriteAttributeString("ToolName", "tool " + std::to_string(i));
            tool->WriteAttributeString("ToolPath", path);
            tool->WriteAttributeString("ShortCut",
                                       i % 3 == 0 ? "Ctrl+Alt+F" + std::to_string(i % 12 + 1) : "");
        }
        std::ofstream(Config(), std::ios::binary) << xml.WriteToString();
    }
    ToolFiles(const ToolFiles&) = delete;
    ToolFiles& operator=(const ToolFiles&) = delete;

    std::string Config() const { return FFolder.File("OutToolsCfg.cfg"); }

private:
    TemporaryFolder FFolder;
};

// The add-in loaded into the host's real services with `count` tools.
class LoadedAddin {
public:
    explicit LoadedAddin(int count) : FFiles(count) {
        BorlandIDEServices = FServices->AsInterface();
        LsToolsMenu::Initialize();
        LsToolsMenu::InitWizard(FServices->AsInterface(), FFiles.Config());
    }
    ~LoadedAddin() {
        LsToolsMenu::Finalize();
        BorlandIDEServices = nullptr;
    }

private:
    ToolFiles FFiles;
    TMainWindow FWindow{QStringLiteral("Host")};
    IPtr<THostServices> FServices{new THostServices(BuildProfile::kIdeVersion, &FWindow)};
};

void BM_OpenManager(benchmark::State& state) {
    LoadedAddin addin(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TFrmOutTools manager(ToolMenu->Tools());
        manager.LoadToolList();
        benchmark::DoNotOptimize(manager.ListView1->Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

constexpr int kManyTools = 10000;

void BM_SaveFileAlone(benchmark::State& state) {
    LoadedAddin addin(kManyTools);
    TNativeXml document("OutToolsCfg");
    document.ReadFromString(ToolMenu->Tools().Text());
    for (auto _ : state) {
        document.SaveToFile(ToolMenu->Tools().FileName());
    }
}

// The manager open on 10,000 tools; its edit dialog answers at once with a
// new tool, or a new name and key for the selected one.
class OpenManager {
public:
    OpenManager() : FAddin(kManyTools), FWindow(ToolMenu->Tools()) {
        FWindow.LoadToolList();
        FPrevious = Forms::SetShowModalHook([this](QDialog& dialog) {
            auto& edit = static_cast<TFrmModifyOutTools&>(dialog);
            // A new file each time: the dialog refuses one configured already.
            if (edit.FAddMode) {
                edit.FTool.Path = "/bin/new" + std::to_string(++FAdded);
            }
            edit.Edit1->setText(QStringLiteral("changed"));
            edit.HotKey1->SetHotKey(scCtrl | scShift | 'Q');
            edit.BtnOkClick();
            return edit.result();
        });
    }
    ~OpenManager() { Forms::SetShowModalHook(FPrevious); }

    void Select(int row) { FWindow.ListView1->SetSelected(FWindow.ListView1->Items(row)); }
    TFrmOutTools& Window() { return FWindow; }

private:
    LoadedAddin FAddin;
    TFrmOutTools FWindow;
    Forms::ShowModalHook FPrevious;
    int FAdded = 0;
};

// Each change is timed alone; what undoes it is not.
void BM_AddTool(benchmark::State& state) {
    OpenManager manager;
    for (auto _ : state) {
        manager.Window().N1Click();
        state.PauseTiming();
        manager.Select(kManyTools);
        manager.Window().N2Click();
        state.ResumeTiming();
    }
}

void BM_ModifyTool(benchmark::State& state) {
    OpenManager manager;
    manager.Select(kManyTools / 2);
    for (auto _ : state) {
        manager.Window().N3Click();
    }
}

void BM_DeleteTool(benchmark::State& state) {
    OpenManager manager;
    for (auto _ : state) {
        manager.Select(kManyTools / 2);
        manager.Window().N2Click();
        state.PauseTiming();
        manager.Window().N1Click();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenManager)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFileAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddTool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifyTool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTool)->Unit(benchmark::kMillisecond);

}  // namespace
