// Opening and saving a 20 MB source file in the editor: finding its
// encoding and keeping each line's break, against the GBK-only path the
// editor had before (the whole text through CP936 and back, every break made
// the file's first kind), alternately in one loop. Disk reads and writes
// are the same for both and left out. The ratio is the editor's time over
// the old path's; the summary gives its median over the repetitions:
//   bench_editor_file --benchmark_repetitions=5

#include "bench/support/RatioReporter.h"
#include "host/EditorPage.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kFileSize = 20 * 1024 * 1024;

// A Pascal unit with Chinese comments and strings, CR LF, as GBK bytes.
const std::string& GbkSource() {
    static const std::string source = [] {
        const std::string lines =
            ToAnsi(QStringLiteral("{ 计算两个数的和，返回结果 }\r\n"
                                  "function Add(A, B: Integer): Integer;\r\n"
                                  "begin\r\n"
                                  "  Result := A + B; // 相加\r\n"
                                  "  ShowMessage('完成：' + IntToStr(Result));\r\n"
                                  "end;\r\n\r\n"));
        std::string text;
        text.reserve(kFileSize + lines.size());
        while (text.size() < kFileSize) {
            text += lines;
        }
        return text;
    }();
    return source;
}

const std::string& Utf8Source() {
    static const std::string source = CodePage::AnsiToUtf8(GbkSource());
    return source;
}

// The editor before: the bytes as GBK, lines ending as the file's did when
// it had CR LF anywhere.
std::unique_ptr<QPlainTextEdit> OpenAsBefore(const std::string& bytes) {
    auto editor = std::make_unique<QPlainTextEdit>();
    editor->setPlainText(FromAnsi(bytes));
    return editor;
}

std::string SaveAsBefore(const QPlainTextEdit& editor, const std::string& source) {
    const bool crlf = source.find("\r\n") != std::string::npos;
    const std::string text = ToAnsi(editor.toPlainText());
    if (!crlf) {
        return text;
    }
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

std::unique_ptr<TEditorPage> Open(const std::string& bytes) {
    return std::unique_ptr<TEditorPage>(TEditorPage::OfFile("/bench/unit.pas", bytes, {}));
}

// One character typed at the start, so the whole text is written.
template <typename Editor>
void Edit(Editor& editor) {
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("x"));
}

template <typename Step>
double Timed(Step step) {
    const double start = ThreadSeconds();
    step();
    return ThreadSeconds() - start;
}

void BM_Open(benchmark::State& state, const std::string& (*source)()) {
    const std::string& bytes = source();
    double before = 0;
    double now = 0;
    for (auto _ : state) {
        before += Timed([&] { benchmark::DoNotOptimize(OpenAsBefore(bytes)); });
        now += Timed([&] { benchmark::DoNotOptimize(Open(bytes)); });
    }
    SetRatio(state, now, before);
    state.counters["before_ms"] = 1e3 * before / static_cast<double>(state.iterations());
    state.counters["now_ms"] = 1e3 * now / static_cast<double>(state.iterations());
}

void BM_Save(benchmark::State& state, const std::string& (*source)()) {
    const std::string& bytes = source();
    const std::unique_ptr<QPlainTextEdit> old = OpenAsBefore(bytes);
    const std::unique_ptr<TEditorPage> page = Open(bytes);
    Edit(*old);
    Edit(*page);
    double before = 0;
    double now = 0;
    for (auto _ : state) {
        before += Timed([&] { benchmark::DoNotOptimize(SaveAsBefore(*old, bytes)); });
        now += Timed([&] { benchmark::DoNotOptimize(page->Bytes()); });
    }
    SetRatio(state, now, before);
    state.counters["before_ms"] = 1e3 * before / static_cast<double>(state.iterations());
    state.counters["now_ms"] = 1e3 * now / static_cast<double>(state.iterations());
}

class EditorRatioReporter : public RatioReporter {
public:
    void Finalize() override {
        RatioReporter::Finalize();
        std::printf(
            "\nThe editor over the GBK-only path, thread CPU (median of the repetitions; "
            "the target for GBK is at most 1.10)\n");
        PrintRatios(3);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    for (const auto& [name, source] :
         {std::pair{"gbk", &GbkSource}, std::pair{"utf8", &Utf8Source}}) {
        benchmark::RegisterBenchmark((std::string("ratio:open_20MB_") + name).c_str(), BM_Open,
                                     source)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark((std::string("ratio:save_20MB_") + name).c_str(), BM_Save,
                                     source)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    EditorRatioReporter reporter;
    return RunBenchmarks(argc, argv, reporter);
}
