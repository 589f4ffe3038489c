// What exists only in the translator's library: its entry points, called by
// the add-in (TranslatorLibrary). No exception leaves them.

#include "addin/translate/LsCheckInternet.h"
#include "addin/translate/LsFrmTranslate.h"
#include "addin/translate/TranslatorLibrary.h"
#include "platform/vcl/Forms.h"

extern "C" __attribute__((visibility("default"))) void LsTranslatorShow(
    TTranslatorSelection* selection) {
    static_assert(std::is_same_v<decltype(LsTranslatorShow), TranslatorLibrary::TShowEntry>);
    std::unique_ptr<TTranslatorSelection> owned(selection);
    // No owner, so each window lives on its own; it frees itself on close.
    GuardedCall([&owned] {
        auto* window = new TFormTranslate();
        if (owned) {
            window->SetSelection(std::move(owned));
        }
        window->show();
    });
}

extern "C" __attribute__((visibility("default"))) bool LsTranslatorWaitForWorkers(
    long long boundMs) {
    static_assert(
        std::is_same_v<decltype(LsTranslatorWaitForWorkers), TranslatorLibrary::TWaitEntry>);
    return LsCheckInternet::WaitForWorkers(std::chrono::milliseconds(boundMs));
}
