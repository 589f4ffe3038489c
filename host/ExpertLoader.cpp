/*
 * Loads expert libraries with dlopen, runs their entry point and keeps the wizards they register.
 * While an entry point runs, FLoading holds its library's handle, and AddWizard stores that handle
 * with each wizard it receives. Close uses this tag to release a library's wizards before dlclose,
 * since their code lies in that library. Failures are shown through Application and returned as
 * false.
 */
#include "host/ExpertLoader.h"

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <dlfcn.h>
#include <filesystem>
#include <iterator>

namespace {

constexpr const char* kEntryPoint = "INITWIZARD0001";

bool RegisterWizard(IOTAWizard* wizard) {
    RegisterPackageWizard(wizard);
    return true;
}

void Report(const std::string& message) {
    Application->ShowException(Exception(message));
}

std::string LastDlError() {
    const char* error = dlerror();
    return CodePage::Utf8ToAnsi(error ? error : "unknown error");
}

// Compares the files themselves, so two spellings or a symbolic link to one library count as the
// same. A path that cannot be resolved sets `error` and gives false instead of throwing.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(CodePage::AnsiToUtf8(a), CodePage::AnsiToUtf8(b), error);
}

}  // namespace

TExpertLoader::~TExpertLoader() {
    UnloadAll();
}

bool TExpertLoader::Load(const std::string& path) {
    // The registry and the command line may name the same library; the IDE
    // initialises an expert once.
    for (const Expert& expert : FExperts) {
        if (SameFile(expert.Path, path)) {
            return true;
        }
    }
    // dlopen("") opens the host program itself.
    if (path.empty()) {
        Report("Can't load package .\r\nNo library is named.");
        return false;
    }
    // RTLD_NOW makes an unresolved symbol fail here, with a message, and not later in the middle
    // of a call. RTLD_LOCAL keeps one expert's symbols from serving libraries loaded after it.
    void* handle = dlopen(CodePage::AnsiToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Report("Can't load package " + path + ".\r\n" + LastDlError());
        return false;
    }
    auto init = reinterpret_cast<TWizardInitProc>(dlsym(handle, kEntryPoint));
    if (!init) {
        Report("Can't load package " + path + ".\r\nThe entry point " + kEntryPoint +
               " was not found.");
        Close(handle);
        return false;
    }
    TWizardTerminateProc terminate = nullptr;
    bool initialised = false;
    FLoading = handle;
    // An entry point that raises never assigns `initialised`, so it counts as failed. Wizards it
    // registered before that carry this handle and go in Close.
    GuardedCall([&] { initialised = init(FServices, &RegisterWizard, &terminate); });
    FLoading = nullptr;
    if (!initialised) {
        Report("Can't load package " + path + ".\r\nIts " + kEntryPoint +
               " did not initialise the expert.");
        Close(handle);
        return false;
    }
    FExperts.push_back({path, handle, terminate});
    return true;
}

void TExpertLoader::UnloadAll() {
    // All termination procedures run while every library is still open; only then does closing
    // begin, from the back.
    for (const Expert& expert : FExperts) {
        if (expert.Terminate) {
            GuardedCall(expert.Terminate);
        }
    }
    ReleaseWizards(nullptr);
    while (!FExperts.empty()) {
        Close(FExperts.back().Handle);
        FExperts.pop_back();
    }
}

void TExpertLoader::AddWizard(IOTAWizard* wizard) {
    FWizards.push_back({IPtr<IOTAWizard>(wizard), FLoading});
}

std::vector<IPtr<IOTAWizard>> TExpertLoader::Wizards() const {
    std::vector<IPtr<IOTAWizard>> wizards;
    for (const Wizard& wizard : FWizards) {
        wizards.push_back(wizard.Object);
    }
    return wizards;
}

void TExpertLoader::Close(void* library) {
    ReleaseWizards(library);
    dlclose(library);
}

void TExpertLoader::ReleaseWizards(void* library) {
    // Moved out first: a wizard's last release may register or release others.
    std::vector<Wizard> released;
    // The partition is stable, so the wizards that stay keep their order of registration, which
    // Wizards() reports. The others are released when `released` goes out of scope, after FWizards
    // is whole again.
    const auto kept = std::stable_partition(FWizards.begin(), FWizards.end(),
                                            [&](const Wizard& w) { return w.Library != library; });
    std::move(kept, FWizards.end(), std::back_inserter(released));
    FWizards.erase(kept, FWizards.end());
}
