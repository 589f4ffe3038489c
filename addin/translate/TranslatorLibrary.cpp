/*
 * Loads the translator's library on first need and forwards calls to its entry points. Both public
 * functions go through Entry, which looks a name up in the handle that Handle() opens and keeps.
 * The static Library object closes it when it is destroyed.
 */
#include "addin/translate/TranslatorLibrary.h"

#include "addin/translate/ModuleFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <dlfcn.h>

#include <string>

namespace {

struct TLoadedLibrary {
    void* Handle = nullptr;
    ~TLoadedLibrary() {
        if (Handle) {
            dlclose(Handle);
        }
    }
} Library;

void* Handle() {
    if (!Library.Handle) {
        // Beside the add-in library, or beside a test program linked with it.
        const std::string path =
            ModuleFolder::Of(reinterpret_cast<const void*>(&Handle)) + TranslatorLibrary::FileName;
        // RTLD_NOW makes an unresolved function fail here, where it can be reported, not at its
        // first call. A failed load leaves the handle null, so the next call tries again.
        Library.Handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!Library.Handle) {
            throw Exception(CodePage::Utf8ToAnsi(
                SysUtils::Format("Cannot load the translator: %s", dlerror())));
        }
    }
    return Library.Handle;
}

template <class Function>
Function* Entry(const char* name) {
    auto* entry = reinterpret_cast<Function*>(dlsym(Handle(), name));
    if (!entry) {
        throw Exception(SysUtils::Format("The translator library lacks %s", name));
    }
    return entry;
}

}  // namespace

namespace TranslatorLibrary {

void ShowTranslator(std::unique_ptr<TTranslatorSelection> selection) {
    // Entry runs before release(), so if loading or lookup throws, the selection is still owned
    // here and is freed.
    Entry<TShowEntry>(ShowEntry)(selection.release());
}

bool WaitForWorkers(std::chrono::milliseconds bound) {
    // The handle is tested first so that waiting never loads the library.
    return !Library.Handle || Entry<TWaitEntry>(WaitEntry)(bound.count());
}

}  // namespace TranslatorLibrary
