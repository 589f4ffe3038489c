#pragma once
// Takes the write permission off a folder while alive, for root too: the
// calling thread meanwhile lowers its power to override file permissions
// (CAP_DAC_OVERRIDE), which it regains afterwards.

#include <linux/capability.h>

#include <array>
#include <filesystem>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path FFolder;
    std::filesystem::perms FPrevious;
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> FCapabilities{};
};
