/*
 * Works out which translation service to use, where it is and what to probe, and stores the last
 * languages in the registry. Service() does the whole of it: it gathers the choices, asks for the
 * own engine where they allow it, else takes the chosen or built-in values, and derives the probe
 * address from the outcome. Nothing is kept between calls, so a changed setting shows at the next
 * one.
 */
#include "addin/translate/LsTranslateSettings.h"

#include "addin/translate/LsApyEngine.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/SysUtils.h"
#include "platform/winapi/Registry.h"

#include <stdlib.h>

namespace {

using LsTranslateSettings::TServiceApi;

std::string Chosen(const char* variable, const std::string& registered) {
    const char* value = ::getenv(variable);
    return value != nullptr && *value != '\0' ? value : registered;
}

std::string Or(const std::string& chosen, std::string otherwise) {
    return chosen.empty() ? otherwise : chosen;
}

TServiceApi ApiNamed(const std::string& name) {
    return AnsiText::LowerAscii(name) == "apertium" ? TServiceApi::Apertium : TServiceApi::Ajax;
}

// APY answers its root with an error and a traceback in its log; its list
// of pairs it answers plainly and at once.
std::string EngineProbe(std::string address) {
    const std::size_t scheme = address.find("://");
    const std::size_t path = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos || path + 1 == address.size()) {
        address = address.substr(0, path) + LsTranslateSettings::EngineProbePath;
    }
    return address;
}

}  // namespace

namespace LsTranslateSettings {

TChoices Chosen() {
    TChoices registered;
    TRegistry registry;
    if (registry.OpenKey(RegistryKey, false)) {
        registered = {registry.ReadString(ServiceValue), registry.ReadString(ServiceAddressValue),
                      registry.ReadString(ProbeAddressValue)};
    }
    // The "::" is needed: inside this namespace the plain name finds the function being defined,
    // which takes no arguments.
    return {::Chosen("LS_SERVICE_API", registered.Service),
            ::Chosen("LS_SERVICE_ADDRESS", registered.ServiceAddress),
            ::Chosen("LS_PROBE_ADDRESS", registered.ProbeAddress)};
}

bool OwnEngineServes(const TChoices& choices) {
    if (!choices.ServiceAddress.empty()) {
        return false;
    }
    return choices.Service.empty() ? choices.ProbeAddress.empty()
                                   : ApiNamed(choices.Service) == TServiceApi::Apertium;
}

TService Service() {
    const TChoices chosen = Chosen();
    TService service;
    if (OwnEngineServes(chosen)) {
        // Own() may still give null; the test below then falls back to the chosen or built-in
        // service.
        service.Engine = LsApyEngine::Own();
    }
    if (service.Engine) {
        service.Api = TServiceApi::Apertium;
        service.Address = service.Engine->Address();
    } else {
        service.Api = ApiNamed(Or(chosen.Service, LS_SERVICE_API));
        service.Address = Or(chosen.ServiceAddress, LS_SERVICE_ADDRESS);
    }
    // Comes last because an Apertium probe defaults to the address settled above, be it the own
    // engine's or a chosen one.
    service.ProbeAddress = service.Api == TServiceApi::Apertium
                               ? EngineProbe(Or(chosen.ProbeAddress, service.Address))
                               : Or(chosen.ProbeAddress, LS_PROBE_ADDRESS);
    return service;
}

// Each of these three resolves all settings anew; a caller needing several values that agree
// should keep one Service() result.
std::string ServiceAddress() {
    return Service().Address;
}

TServiceApi ServiceApi() {
    return Service().Api;
}

std::string ProbeAddress() {
    return Service().ProbeAddress;
}

int RememberedLanguage(const char* value) {
    TRegistry registry;
    if (!registry.OpenKey(RegistryKey, false)) {
        return -1;
    }
    // Text that is no number gives -1 too, the same as a missing key.
    return SysUtils::StrToIntDef(registry.ReadString(value), -1);
}

void RememberLanguage(const char* value, int row) {
    TRegistry registry;
    if (registry.OpenKey(RegistryKey, true)) {
        registry.WriteString(value, std::to_string(row));
    }
}

}  // namespace LsTranslateSettings
