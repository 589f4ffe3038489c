#pragma once
// Writers that die in the middle of saving a file: killed with SIGKILL at a
// random moment, or by the kernel when the file outgrows a size cap (a full
// disk). After each death the file must hold the last finished save or the
// one that was under way, whole.

#include <functional>

struct VersionedFile {
    // Replaces the file by version `version` of its content.
    std::function<void(int version)> Save;
    // The version the file holds; fails the test (or throws) when the file
    // does not parse or mixes versions.
    std::function<int()> Version;
};

// Saves versions 1 to `saves` of the file through writer processes, each
// killed at a random moment within its first few saves, and checks the file
// after each kill.
void CheckSavesSurviveKills(const VersionedFile& file, int saves);

// Saves versions 1 to `saves` of the file, each in a process whose file size
// cap is a random number of bytes up to `size`, the size of a saved file,
// and checks the file after each: killed writers leave the old version, the
// others the new one. A writer in this process that meets the cap (as a full
// disk fails a write) must fail and leave the file as it was.
void CheckSavesSurviveFullDisk(const VersionedFile& file, int saves, long size);
