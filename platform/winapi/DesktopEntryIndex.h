#pragma once
// The installed applications by the program each starts, for the icon a
// desktop shows for that program. Read once, when built.

#include <string>
#include <unordered_map>
#include <vector>

class TDesktopEntryIndex {
public:
    // Reads the .desktop files below `applications/` of each data folder,
    // recursively. Of files with the same desktop file ID (the path below
    // `applications/`, "/" read as "-") the one of the earliest folder wins.
    explicit TDesktopEntryIndex(const std::vector<std::string>& dataDirs);

    // The Icon value of the application that starts `program`, a real path;
    // empty when there is none.
    const std::string& IconOf(const std::string& program) const;

private:
    // Entries that run the program bare name it most surely; an entry that
    // passes it arguments (env, flatpak, an interpreter and its script)
    // counts only while all such entries agree on the icon.
    struct TClaims {
        std::string Bare;
        std::string WithArguments;
        bool Disputed = false;
    };

    void Add(const std::string& file);

    std::unordered_map<std::string, TClaims> FByProgram;
};
