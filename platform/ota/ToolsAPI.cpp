/*
 * Passes registered wizards to the host's current registrar; a wizard registered while none is set
 * is dropped, not queued.
 */
#include "platform/ota/ToolsAPI.h"

#include <utility>

IInterface* BorlandIDEServices = nullptr;

namespace {

ToolsAPI::WizardRegistrar TheRegistrar;

}  // namespace

void RegisterPackageWizard(IOTAWizard* wizard) {
    if (TheRegistrar) {
        TheRegistrar(wizard);
    }
}

namespace ToolsAPI {

void SetWizardRegistrar(WizardRegistrar registrar) {
    TheRegistrar = std::move(registrar);
}

}  // namespace ToolsAPI
