// Filling the external tools manager's image lists: one icon cache per
// window, then both icons of each tool's file. The tools are a mix of
// programs that installed applications start (through links, so every
// path differs), text files, scripts no application starts and missing
// files; the cost per tool should not grow with the list.

#include "platform/winapi/ShellIcons.h"

#include "support/XdgScene.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MostTools = 10000;
constexpr int Applications = 10;

// The files of MostTools tools, made once for the whole run.
class ToolFiles {
public:
    ToolFiles() {
        FScene.File("share/icons/hicolor/index.theme",
                    "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                    "[32x32/apps]\nSize=32\nType=Fixed\n");
        for (int i = 0; i < Applications; ++i) {
            const std::string name = "bench-app-" + std::to_string(i);
            FScene.Program("bin/" + name);
            FScene.Entry("share", name + ".desktop", XdgScene::Application(name + " %F", name));
            const std::string icon = FScene.Path("share/icons/hicolor/32x32/apps/" + name + ".png");
            std::filesystem::create_directories(std::filesystem::path(icon).parent_path());
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv(i * 36, 255, 255));
            image.save(QString::fromStdString(icon), "PNG");
        }
        for (int i = 0; i < MostTools; ++i) {
            const std::string number = std::to_string(i);
            switch (i % 4) {
                case 0: {
                    const std::string link = FScene.Path("tools/app-" + number);
                    std::filesystem::create_directories(FScene.Path("tools"));
                    std::filesystem::create_symlink(
                        FScene.Path("bin/bench-app-" + std::to_string(i / 4 % Applications)), link);
                    FPaths.push_back(link);
                    break;
                }
                case 1:
                    FPaths.push_back(FScene.File("docs/note-" + number + ".txt"));
                    break;
                case 2:
                    FPaths.push_back(FScene.Program("scripts/tool-" + number));
                    break;
                default:
                    FPaths.push_back(FScene.Path("missing/tool-" + number));
            }
        }
    }

    const std::vector<std::string>& Paths() const { return FPaths; }

private:
    XdgScene FScene;
    std::vector<std::string> FPaths;
};

std::unique_ptr<ToolFiles> Files;

void BM_LoadToolIcons(benchmark::State& state) {
    const auto tools = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string>& paths = Files->Paths();
    for (auto _ : state) {
        const TShellIconCache cache;
        for (std::size_t i = 0; i < tools; ++i) {
            HICON large;
            HICON small;
            benchmark::DoNotOptimize(ExtractIconExA(paths[i].c_str(), 0, &large, &small, 1));
            DestroyIcon(large);
            DestroyIcon(small);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadToolIcons)->Arg(1000)->Arg(MostTools)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Files = std::make_unique<ToolFiles>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Files.reset();
    return 0;
}
