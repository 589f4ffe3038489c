#include "addin/translate/LsTranslateSettings.h"

#include "platform/rtl/AnsiText.h"

#include <stdlib.h>

namespace {

std::string Setting(const char* name, const char* builtIn) {
    const char* value = ::getenv(name);
    return value != nullptr && *value != '\0' ? value : builtIn;
}

}  // namespace

namespace LsTranslateSettings {

std::string ServiceAddress() {
    return Setting("LS_SERVICE_ADDRESS", LS_SERVICE_ADDRESS);
}

TServiceApi ServiceApi() {
    return AnsiText::LowerAscii(Setting("LS_SERVICE_API", LS_SERVICE_API)) == "apertium"
               ? TServiceApi::Apertium
               : TServiceApi::Ajax;
}

std::string ProbeAddress() {
    std::string address = Setting("LS_PROBE_ADDRESS", LS_PROBE_ADDRESS);
    if (ServiceApi() != TServiceApi::Apertium) {
        return address;
    }
    // APY answers its root with an error and a traceback in its log; its
    // list of pairs it answers plainly and at once.
    const std::size_t scheme = address.find("://");
    const std::size_t path = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (path == std::string::npos || path + 1 == address.size()) {
        address = address.substr(0, path) + EngineProbePath;
    }
    return address;
}

}  // namespace LsTranslateSettings
