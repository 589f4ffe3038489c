// What exists only in the shared library: its load and unload hooks and the
// one exported entry point.

#include "addin/core/LsToolsMenu.h"
#include "platform/ota/ToolsAPI.h"

namespace {

struct LibraryLife {
    LibraryLife() { LsToolsMenu::Initialize(); }
    ~LibraryLife() { LsToolsMenu::Finalize(); }
} TheLibraryLife;

}  // namespace

extern "C" __attribute__((visibility("default"))) bool INITWIZARD0001(IInterface* services,
                                                                      TWizardRegisterProc,
                                                                      TWizardTerminateProc*) {
    return LsToolsMenu::InitWizard(services, LsToolsMenu::DefaultConfigFile());
}
