#pragma once
// Children that obey file permissions even when the tests run as root, so
// that a folder or a file without write permission stops them too.

#include <sys/types.h>

#include <filesystem>
#include <functional>

class QProcess;

namespace FilePermissionsChild {

// Whom Run's children are when the tests run as root: a user and group that
// own nothing here.
inline constexpr uid_t OtherUser = 1234;
inline constexpr gid_t OtherGroup = 1234;

// Each child a QProcess starts drops the power to override file permissions
// (CAP_DAC_OVERRIDE) before it runs its program. Without that power already,
// nothing changes.
void Apply(QProcess& process);

// Runs `action` in a forked child: as OtherUser when the tests run as root
// (which leaves the child no power at all), else as the user. True when the
// action returned; what it threw goes to the standard error.
bool Run(const std::function<void()>& action);

// Gives `path` and everything in it to the user Run's children are: to
// OtherUser when the tests run as root; else it is the user's already.
void Give(const std::filesystem::path& path);

}  // namespace FilePermissionsChild
