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
    return Setting("LS_PROBE_ADDRESS", LS_PROBE_ADDRESS);
}

}  // namespace LsTranslateSettings
