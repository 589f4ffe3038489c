// A host for the crash test of the translator's own engine: it loads the
// translator's library as the add-in does, opens a window, writes "serving"
// once the window's engine answers (else "not serving") and runs until it
// is killed.

#include "LoadedTranslator.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    LoadedTranslator translator;
    const QWidget* window = translator.ShowWindow();
    const bool serving =
        window != nullptr &&
        LoadedTranslator::WaitForPanel(*window, "翻译引擎已经就绪", std::chrono::minutes(1));
    std::puts(serving ? "serving" : "not serving");
    std::fflush(stdout);
    return QApplication::exec();
}
