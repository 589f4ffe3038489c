#pragma once
// A hive file in a fresh temporary folder, named by LS_REGISTRY while the
// object lives.

#include <string>

#include "support/TemporaryFolder.h"

class TempHive {
public:
    TempHive();
    ~TempHive();
    TempHive(const TempHive&) = delete;
    TempHive& operator=(const TempHive&) = delete;

    std::string Folder() const { return FFolder.Path().string(); }
    const std::string& Path() const { return FPath; }

    std::string Text() const { return TemporaryFolder::Contents(FPath); }
    void SetText(const std::string& text) const { TemporaryFolder::Put(FPath, text); }

private:
    TemporaryFolder FFolder;
    std::string FPath;
};
