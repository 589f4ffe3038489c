#include "support/FilePermissionsChild.h"

#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdio>
#include <exception>

namespace FilePermissionsChild {

namespace {

bool Root() {
    return ::geteuid() == 0;
}

void Own(const std::filesystem::path& path) {
    EXPECT_EQ(::lchown(path.c_str(), OtherUser, OtherGroup), 0) << path;
}

}  // namespace

void Apply(QProcess& process) {
    // Root regains every capability of the bounding set at exec, so it goes
    // from there and from the ambient set; both calls are safe after fork.
    process.setChildProcessModifier([] {
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
        ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    });
}

bool Run(const std::function<void()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Giving up root's user ids gives up its capabilities.
        if (Root() && (::setgroups(0, nullptr) != 0 || ::setgid(OtherGroup) != 0 ||
                       ::setuid(OtherUser) != 0)) {
            ::_exit(2);
        }
        try {
            action();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Give(const std::filesystem::path& path) {
    if (!Root()) {
        return;
    }
    Own(path);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            Own(entry.path());
        }
    }
}

}  // namespace FilePermissionsChild
