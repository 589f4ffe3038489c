/*
 * Saves the folder's mode and the calling thread's capabilities, then changes both; the destructor
 * puts both back from the saved copies, so it must run on the thread that constructed the object.
 */
#include "support/ReadOnlyFolder.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

namespace {

// For capget and capset, which glibc does not wrap.
__user_cap_header_struct Header() {
    // Pid 0 means the calling thread.
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder)
    : FFolder(std::move(folder)), FPrevious(std::filesystem::status(FFolder).permissions()) {
    auto header = Header();
    ::syscall(SYS_capget, &header, FCapabilities.data());
    auto lowered = FCapabilities;
    // Only the effective bit is cleared; the permitted set keeps the capability, which is what
    // lets the destructor raise it again.
    lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    ::syscall(SYS_capset, &header, lowered.data());
    std::filesystem::permissions(FFolder,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    auto header = Header();
    ::syscall(SYS_capset, &header, FCapabilities.data());
    std::filesystem::permissions(FFolder, FPrevious);
}
