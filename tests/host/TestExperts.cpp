// Expert libraries that fail the ways a host must survive: one without the
// entry point, one whose entry point declines.

#include "platform/ota/ToolsAPI.h"

#if LS_EXPORTS_ENTRY
extern "C" __attribute__((visibility("default"))) bool INITWIZARD0001(IInterface*,
                                                                      TWizardRegisterProc,
                                                                      TWizardTerminateProc*) {
    return false;
}
#else
extern "C" __attribute__((visibility("default"))) int NotTheEntryPoint() {
    return 0;
}
#endif
