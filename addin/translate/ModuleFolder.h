#pragma once
// The folder a library of the add-in was loaded from: the translator's
// library lies beside the add-in's, and APY's launcher beside the
// translator's. Inline, so each library that includes it asks about itself.

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ModulePath.h"

#include <dlfcn.h>
#include <link.h>

#include <string>

namespace ModuleFolder {

// The folder, with its trailing "/", of the module holding `code`: a shared
// library, or the program itself (whose link map has no name). UTF-8, as
// the file system names it.
inline std::string Of(const void* code) {
    Dl_info info;
    link_map* module = nullptr;
    if (dladdr1(code, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0 ||
        module == nullptr || module->l_name[0] == '\0') {
        return CodePage::AnsiToUtf8(ModulePath::ExeFolder());
    }
    return SysUtils::ExtractFilePath(module->l_name);
}

}  // namespace ModuleFolder
