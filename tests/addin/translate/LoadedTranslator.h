#pragma once
// The translator's library (LS_TRANSLATOR) loaded as the add-in loads it,
// and the windows it opens. Their classes are the library's own copies, so
// a window is found by its class name and its controls by their names.

#include "addin/translate/TranslatorLibrary.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "support/EventWait.h"

#include <dlfcn.h>
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <chrono>
#include <stdexcept>
#include <string>

class LoadedTranslator {
public:
    LoadedTranslator() : FHandle(dlopen(LS_TRANSLATOR, RTLD_NOW | RTLD_LOCAL)) {
        if (FHandle == nullptr) {
            throw std::runtime_error(dlerror());
        }
    }
    ~LoadedTranslator() { Unload(); }
    LoadedTranslator(const LoadedTranslator&) = delete;
    LoadedTranslator& operator=(const LoadedTranslator&) = delete;

    // A new translator window, shown: the one open.
    QWidget* ShowWindow() {
        Entry<TranslatorLibrary::TShowEntry>(TranslatorLibrary::ShowEntry)(nullptr);
        QWidget* shown = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("TFormTranslate") && widget->isVisible()) {
                shown = widget;
            }
        }
        return shown;
    }

    bool WaitForWorkers(std::chrono::milliseconds bound) {
        return Entry<TranslatorLibrary::TWaitEntry>(TranslatorLibrary::WaitEntry)(bound.count());
    }

    // True once dlclose has unloaded the library.
    bool Unload() {
        const bool unloaded = FHandle != nullptr && dlclose(FHandle) == 0;
        FHandle = nullptr;
        return unloaded;
    }

    static QString Panel(const QWidget& window) {
        return window.findChild<TStatusBar*>(QStringLiteral("StatusBar1"))->Panel(0)->text();
    }
    static bool WaitForPanel(const QWidget& window, const char* text,
                             std::chrono::milliseconds bound) {
        return RunEventsUntil([&] { return Panel(window) == FromAnsi(text); }, bound);
    }

private:
    template <class Function>
    Function* Entry(const char* name) {
        return reinterpret_cast<Function*>(dlsym(FHandle, name));
    }

    void* FHandle;
};
