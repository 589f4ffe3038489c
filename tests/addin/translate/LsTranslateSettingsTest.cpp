#include "addin/translate/LsTranslateSettings.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using LsTranslateSettings::TServiceApi;

TEST(LsTranslateSettingsTest, TheEnvironmentOverridesTheBuiltInAddresses) {
    const struct {
        const char* Variable;
        std::string (*Read)();
    } settings[] = {{"LS_SERVICE_ADDRESS", LsTranslateSettings::ServiceAddress},
                    {"LS_PROBE_ADDRESS", LsTranslateSettings::ProbeAddress}};
    for (const auto& setting : settings) {
        std::string builtIn;
        {
            const ScopedEnv unset(setting.Variable, nullptr);
            builtIn = setting.Read();
        }
        EXPECT_FALSE(builtIn.empty()) << setting.Variable;
        {
            const ScopedEnv empty(setting.Variable, "");
            EXPECT_EQ(setting.Read(), builtIn) << setting.Variable;
        }
        const ScopedEnv set(setting.Variable, "http://127.0.0.1:2737");
        EXPECT_EQ(setting.Read(), "http://127.0.0.1:2737") << setting.Variable;
    }
}

TEST(LsTranslateSettingsTest, WithApertiumTheProbeAsksTheEnginesListOfPairs) {
    const struct {
        const char* Api;
        const char* Address;
        const char* Probe;
    } cases[] = {
        {"apertium", "http://127.0.0.1:2737", "http://127.0.0.1:2737/listPairs"},
        {"apertium", "http://127.0.0.1:2737/", "http://127.0.0.1:2737/listPairs"},
        {"apertium", "http://127.0.0.1:2737/stats", "http://127.0.0.1:2737/stats"},
        {"apertium", "127.0.0.1:2737", "127.0.0.1:2737/listPairs"},
        {"ajax", "http://www.google.com", "http://www.google.com"},
        {"", "http://127.0.0.1:2737/", "http://127.0.0.1:2737/"},
    };
    for (const auto& c : cases) {
        const ScopedEnv api("LS_SERVICE_API", c.Api);
        const ScopedEnv address("LS_PROBE_ADDRESS", c.Address);
        EXPECT_EQ(LsTranslateSettings::ProbeAddress(), c.Probe) << c.Api << " " << c.Address;
    }
}

TEST(LsTranslateSettingsTest, ApertiumInAnyCaseChoosesItsPaths) {
    const struct {
        const char* Value;
        TServiceApi Api;
    } cases[] = {
        {"apertium", TServiceApi::Apertium},
        {"Apertium", TServiceApi::Apertium},
        {"ajax", TServiceApi::Ajax},
        {"google", TServiceApi::Ajax},
    };
    for (const auto& c : cases) {
        const ScopedEnv api("LS_SERVICE_API", c.Value);
        EXPECT_EQ(LsTranslateSettings::ServiceApi(), c.Api) << c.Value;
    }
}

}  // namespace
