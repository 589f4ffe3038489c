#pragma once
// A hive file in a fresh temporary folder, named by LS_REGISTRY while the
// object lives.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempHive {
public:
    TempHive() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "RegistryTest.XXXXXX").string();
        FFolder = ::mkdtemp(pattern.data());
        FPath = FFolder + "/HKCU.reg";
        ::setenv("LS_REGISTRY", FPath.c_str(), 1);
    }
    ~TempHive() {
        ::unsetenv("LS_REGISTRY");
        std::filesystem::remove_all(FFolder);
    }
    TempHive(const TempHive&) = delete;
    TempHive& operator=(const TempHive&) = delete;

    const std::string& Folder() const { return FFolder; }
    const std::string& Path() const { return FPath; }

    std::string Text() const {
        std::ifstream file(FPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void SetText(const std::string& text) const { std::ofstream(FPath, std::ios::binary) << text; }

private:
    std::string FFolder;
    std::string FPath;
};
