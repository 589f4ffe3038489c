#include "support/FilePermissionsChild.h"

#include <linux/capability.h>
#include <sys/prctl.h>

#include <QProcess>

namespace FilePermissionsChild {

void Apply(QProcess& process) {
    // Root regains every capability of the bounding set at exec, so it goes
    // from there and from the ambient set; both calls are safe after fork.
    process.setChildProcessModifier([] {
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    });
}

}  // namespace FilePermissionsChild
