#pragma once
// The translator's settings. Each is built in (the CMake cache entry of the
// same name) and overridden by the environment variable of that name when
// it is set and not empty; tests and scripts/run point them at loopback.

#include <string>

namespace LsTranslateSettings {

// Which request paths the service answers.
enum class TServiceApi {
    Ajax,      // the web translation service's "/ajax/services/language/..."
    Apertium,  // Apertium's APY server: "/translate" and "/identifyLang"
};

// LS_SERVICE_ADDRESS: scheme and host of the translation service.
std::string ServiceAddress();

// LS_SERVICE_API: "apertium" (any case) gives Apertium, anything else Ajax.
TServiceApi ServiceApi();

// LS_PROBE_ADDRESS: the page the connectivity monitor fetches. With
// Apertium's paths, an address without a path (or with "/" alone) probes
// the engine's EngineProbePath.
std::string ProbeAddress();
inline constexpr const char* EngineProbePath = "/listPairs";

}  // namespace LsTranslateSettings
