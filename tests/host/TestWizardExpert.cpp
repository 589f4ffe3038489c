// An expert library with two repository wizards of the tests' own: one
// whose Execute creates a project, one whose Execute creates nothing. Built
// with LS_DECLINES, it registers them and then declines to initialise.

#include "tests/host/TestWizard.h"

extern "C" __attribute__((visibility("default"))) bool INITWIZARD0001(IInterface* services,
                                                                      TWizardRegisterProc,
                                                                      TWizardTerminateProc*) {
    const IdeVersion version = TestWizard::VersionOf(services);
    TestWizard::TWizardInfo creates;
    creates.IDString = "Test.Creates";
    TestWizard::TWizardInfo idle;
    idle.IDString = "Test.Idle";
    idle.CreatesProject = false;
    for (const TestWizard::TWizardInfo& info : {creates, idle}) {
        RegisterPackageWizard((new TestWizard::TWizard(version, info))->AsWizard());
    }
    return !LS_DECLINES;
}
