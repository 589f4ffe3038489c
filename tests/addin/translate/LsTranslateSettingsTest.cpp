#include "addin/translate/LsTranslateSettings.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using LsTranslateSettings::TServiceApi;

TEST(LsTranslateSettingsTest, TheEnvironmentOverridesTheBuiltInAddress) {
    std::string builtIn;
    {
        const ScopedEnv unset("LS_SERVICE_ADDRESS", nullptr);
        builtIn = LsTranslateSettings::ServiceAddress();
    }
    EXPECT_FALSE(builtIn.empty());
    {
        const ScopedEnv empty("LS_SERVICE_ADDRESS", "");
        EXPECT_EQ(LsTranslateSettings::ServiceAddress(), builtIn);
    }
    const ScopedEnv set("LS_SERVICE_ADDRESS", "http://127.0.0.1:2737");
    EXPECT_EQ(LsTranslateSettings::ServiceAddress(), "http://127.0.0.1:2737");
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
