#pragma once
// Temporary XDG data folders, a data home and a shared folder ahead of the
// system's, and a folder of programs first on PATH, all in the environment
// while the scene lives: what the desktop entry and icon lookups read.

#include "support/ScopedEnv.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class XdgScene {
public:
    XdgScene()
        : FDataHome("XDG_DATA_HOME", Path("home").c_str()),
          FDataDirs("XDG_DATA_DIRS", (Path("share") + ":" + SystemDataDirs()).c_str()),
          FPath("PATH", (Path("bin") + ":" + SystemPath()).c_str()) {
        for (const char* folder : {"home/applications", "share/applications", "bin"}) {
            std::filesystem::create_directories(Path(folder));
        }
    }

    // `relative` below the scene's folder; names are ASCII, so the path
    // serves as ANSI too.
    std::string Path(const std::string& relative) const { return FRoot.File(relative); }
    std::string Root() const { return FRoot.Path().string(); }

    // A file at `relative`, with its folders; returns its path.
    std::string File(const std::string& relative, const std::string& bytes = "text\n",
                     bool executable = false) const {
        const std::string path = Path(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        TemporaryFolder::Put(path, bytes);
        std::filesystem::permissions(
            path, executable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
        return path;
    }
    std::string Program(const std::string& relative) const {
        return File(relative, "#!/bin/sh\n", true);
    }

    // A desktop entry file below `dataFolder` ("home" or "share").
    void Entry(const std::string& dataFolder, const std::string& idPath,
               const std::string& text) const {
        File(dataFolder + "/applications/" + idPath, text);
    }
    static std::string Application(const std::string& exec, const std::string& icon,
                                   const std::string& moreKeys = "") {
        return "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + exec + "\nIcon=" + icon +
               "\n" + moreKeys;
    }

private:
    static std::string Variable(const char* name, const char* otherwise) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0' ? value : otherwise;
    }
    static std::string SystemPath() { return Variable("PATH", "/usr/bin:/bin"); }
    // Kept after the scene's own folder: Qt finds the MIME database there.
    static std::string SystemDataDirs() {
        return Variable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    }

    TemporaryFolder FRoot;
    ScopedEnv FDataHome;
    ScopedEnv FDataDirs;
    ScopedEnv FPath;
};
