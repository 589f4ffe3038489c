#pragma once
// A fresh folder, removed with everything in it when the object goes, and the
// small file helpers the tests use on it.

#include <filesystem>
#include <set>
#include <string>

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    // Names here are ASCII, so they serve as ANSI and as file system names.
    std::string File(const std::string& name) const;

    static std::string Contents(const std::filesystem::path& file);
    static void Put(const std::filesystem::path& file, const std::string& bytes);
    // The names of what `folder` holds.
    static std::set<std::string> EntryNames(const std::filesystem::path& folder);

private:
    std::filesystem::path FPath;
};
