#pragma once
// Loads expert libraries the way the IDE does: open the library, find its
// INITWIZARD0001 and call it with the services object. Failures go to the
// error display and the host goes on.

#include "platform/ota/ToolsAPI.h"

#include <algorithm>
#include <string>
#include <vector>

class TExpertLoader {
public:
    explicit TExpertLoader(IInterface* services) : FServices(services) {}
    // Unloads whatever is still loaded.
    ~TExpertLoader();
    TExpertLoader(const TExpertLoader&) = delete;
    TExpertLoader& operator=(const TExpertLoader&) = delete;

    // `path` is ANSI. True when the expert is loaded and initialised.
    bool Load(const std::string& path);
    // Calls the experts' termination procedures, then unloads them in the
    // reverse order of loading, so their finalisation runs.
    void UnloadAll();

    int Count() const { return static_cast<int>(FExperts.size()); }

    // Keeps a reference to a wizard (RegisterPackageWizard), released just
    // before the library that registered it is closed; one registered
    // outside a load goes first at UnloadAll.
    void AddWizard(IOTAWizard* wizard);
    // In the order they were registered.
    std::vector<IPtr<IOTAWizard>> Wizards() const;

private:
    struct Expert {
        std::string Path;
        void* Handle;
        TWizardTerminateProc Terminate;
    };
    struct Wizard {
        IPtr<IOTAWizard> Object;
        void* Library;  // nullptr: registered outside a load
    };

    // Releases the wizards of `library`, then closes it.
    void Close(void* library);
    void ReleaseWizards(void* library);

    IInterface* FServices;
    std::vector<Expert> FExperts;
    std::vector<Wizard> FWizards;
    void* FLoading = nullptr;
};
