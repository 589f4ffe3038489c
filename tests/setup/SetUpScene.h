#pragma once
// What the installer sees: a temporary hive (LS_REGISTRY) and a folder that
// may hold the add-in libraries.

#include <fstream>
#include <optional>
#include <string>

#include "platform/winapi/Registry.h"
#include "setup/KnownIdes.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

// The version keys the IDEs leave when installed, and their "Experts" keys.
namespace IdeKeys {
inline const std::string D2010 = kDelphi2010.RegistryKey;
inline const std::string D2007 = IdeVersions::Of(IdeVersion::D2007).Release.RegistryKey;
inline const std::string D7 = IdeVersions::Of(IdeVersion::D7).Release.RegistryKey;
inline const std::string D2010Experts = kDelphi2010.ExpertsKey();
inline const std::string D2007Experts = IdeVersions::Of(IdeVersion::D2007).Release.ExpertsKey();
inline const std::string D7Experts = IdeVersions::Of(IdeVersion::D7).Release.ExpertsKey();
}  // namespace IdeKeys

class SetUpScene {
public:
    SetUpScene() : FLibraries(FLibrariesFolder.Path().string() + "/") {}
    SetUpScene(const SetUpScene&) = delete;
    SetUpScene& operator=(const SetUpScene&) = delete;

    // With the trailing "/", as the installer takes it. ASCII, so ANSI too.
    const std::string& Libraries() const { return FLibraries; }
    void AddLibrary(const std::string& file) const { std::ofstream(FLibraries + file) << "ELF"; }
    void AddAllLibraries() const {
        for (const TIdeRelease& ide : KnownIdes) {
            AddLibrary(ide.LibraryFile());
        }
    }

    const TempHive& Hive() const { return FHive; }

    static void AddKey(const std::string& key) {
        TRegistry registry;
        registry.OpenKey(key, true);
    }
    static void SetValue(const std::string& key, const std::string& name, const std::string& data) {
        TRegistry registry;
        registry.OpenKey(key, true);
        registry.WriteString(name, data);
    }
    static std::optional<std::string> Value(const std::string& key, const std::string& name) {
        TRegistry registry;
        if (!registry.OpenKey(key, false) || !registry.ValueExists(name)) {
            return std::nullopt;
        }
        return registry.ReadString(name);
    }
    static bool KeyExists(const std::string& key) { return TRegistry().KeyExists(key); }

private:
    TempHive FHive;
    TemporaryFolder FLibrariesFolder;
    std::string FLibraries;
};
