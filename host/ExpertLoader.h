#pragma once
// Loads expert libraries the way the IDE does: open the library, find its
// INITWIZARD0001 and call it with the services object. Failures go to the
// error display and the host goes on.

#include "platform/ota/ToolsAPI.h"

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

private:
    struct Expert {
        std::string Path;
        void* Handle;
        TWizardTerminateProc Terminate;
    };

    IInterface* FServices;
    std::vector<Expert> FExperts;
};
