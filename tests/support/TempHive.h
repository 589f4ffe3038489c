#pragma once
// A hive file in a fresh temporary folder, named by LS_REGISTRY while the
// object lives. Text() is the file's text in UTF-8, whichever form it is in.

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

    std::string Bytes() const { return TemporaryFolder::Contents(FPath); }
    std::string Text() const;
    void SetText(const std::string& text) const { TemporaryFolder::Put(FPath, text); }

private:
    TemporaryFolder FFolder;
    std::string FPath;
};
