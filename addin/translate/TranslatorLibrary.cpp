#include "addin/translate/TranslatorLibrary.h"

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ModulePath.h"

#include <dlfcn.h>
#include <link.h>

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

// The folder of the module that holds this code: the add-in library, or a
// test program linked with it (whose link map has no name).
std::string OwnFolder() {
    Dl_info info;
    link_map* module = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&OwnFolder), &info, reinterpret_cast<void**>(&module),
                RTLD_DL_LINKMAP) == 0 ||
        module == nullptr || module->l_name[0] == '\0') {
        return CodePage::AnsiToUtf8(ModulePath::ExeFolder());
    }
    return SysUtils::ExtractFilePath(module->l_name);
}

void* Handle() {
    if (!Library.Handle) {
        const std::string path = OwnFolder() + TranslatorLibrary::FileName;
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

void ShowTranslator() {
    Entry<TShowEntry>(ShowEntry)();
}

bool WaitForWorkers(std::chrono::milliseconds bound) {
    return !Library.Handle || Entry<TWaitEntry>(WaitEntry)(bound.count());
}

}  // namespace TranslatorLibrary
