#pragma once
// The translator's settings: which service translates, at which address,
// and which page the connectivity monitor probes. Each comes from its
// environment variable (tests, scripts), else from its value under the
// add-in's registry key (the user's choice), else it is built in (the CMake
// cache entry named as the variable); an empty one counts as unset. Where
// Apertium's APY is installed, no address is chosen and the service chosen,
// if any, is Apertium, the translator's own engine serves (LsApyEngine).

#include <memory>
#include <string>

class TApyEngine;

namespace LsTranslateSettings {

// Which request paths the service answers.
enum class TServiceApi {
    Ajax,      // the web translation service's "/ajax/services/language/..."
    Apertium,  // Apertium's APY server: "/translate" and "/identifyLang"
};

// HKEY_CURRENT_USER\Software\LsIDETools\Translator, and its string values
// with the environment variables that override them.
inline constexpr const char* RegistryKey = "Software\\LsIDETools\\Translator";
inline constexpr const char* ServiceValue = "Service";                // LS_SERVICE_API
inline constexpr const char* ServiceAddressValue = "ServiceAddress";  // LS_SERVICE_ADDRESS
inline constexpr const char* ProbeAddressValue = "ProbeAddress";      // LS_PROBE_ADDRESS

// What the user chose: each setting from the environment, else from the
// registry; empty where neither names one.
struct TChoices {
    std::string Service;
    std::string ServiceAddress;
    std::string ProbeAddress;
};
TChoices Chosen();

// True when no address is chosen and either the Apertium service or
// nothing at all is: a probe address alone keeps the built-in service.
bool OwnEngineServes(const TChoices& choices);

struct TService {
    TServiceApi Api;
    // Scheme and host of the service.
    std::string Address;
    // The page the connectivity monitor fetches. Apertium's is the chosen
    // one, else the service's address; one without a path (or with "/"
    // alone) asks the engine's EngineProbePath.
    std::string ProbeAddress;
    // The translator's own engine where it serves, else null.
    std::shared_ptr<TApyEngine> Engine;
};

// The service the settings give. The first call where the own engine
// serves starts it, and returns at once.
TService Service();

// Parts of Service().
std::string ServiceAddress();
// "apertium" (any case) gives Apertium, anything else ("web") Ajax.
TServiceApi ServiceApi();
std::string ProbeAddress();

inline constexpr const char* EngineProbePath = "/listPairs";

// The user's last source and target languages, as rows of the language
// table, under RegistryKey.
inline constexpr const char* FromLanguageValue = "FromLanguage";
inline constexpr const char* ToLanguageValue = "ToLanguage";
// -1 where none is remembered.
int RememberedLanguage(const char* value);
void RememberLanguage(const char* value, int row);

}  // namespace LsTranslateSettings
