/*
 * Checks how the translation settings are resolved from environment variables, registry values and
 * built-in addresses, and which service results. The shared fixture starts each test with an empty
 * hive and unset variables; a test then adds values through Register or a ScopedEnv and reads them
 * back through LsTranslateSettings. Values must be in place, and their ScopedEnv still alive, when
 * the reading call is made. The choice of the own engine is tested apart, on plain TChoices
 * values.
 */
#include "addin/translate/LsTranslateSettings.h"

#include "platform/rtl/AnsiText.h"
#include "platform/winapi/Registry.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using LsTranslateSettings::TChoices;
using LsTranslateSettings::TServiceApi;

// An empty registry of the test's own and none of the variables set, so
// each case sets what it is about. Where a case chooses nothing, the own
// engine would serve: no case here leaves it to.
class LsTranslateSettingsTest : public testing::Test {
protected:
    // Writes only the fields that have text, so an empty field means the registry value is absent,
    // not present and empty. It returns void because ASSERT_TRUE needs that, and a failed
    // assertion leaves this function only, not the calling test.
    static void Register(const TChoices& values) {
        TRegistry registry;
        // The hive starts empty, so the key has to be created here, which the true asks for.
        ASSERT_TRUE(registry.OpenKey(LsTranslateSettings::RegistryKey, true));
        const std::pair<const char*, const std::string*> named[] = {
            {LsTranslateSettings::ServiceValue, &values.Service},
            {LsTranslateSettings::ServiceAddressValue, &values.ServiceAddress},
            {LsTranslateSettings::ProbeAddressValue, &values.ProbeAddress},
        };
        for (const auto& [name, value] : named) {
            if (!value->empty()) {
                registry.WriteString(name, *value);
            }
        }
    }

    TempHive Hive;
    // A null value unsets the variable, which differs from setting it to an empty string. This
    // keeps the settings of the machine running the tests out of the results.
    ScopedEnv Api{"LS_SERVICE_API", nullptr};
    ScopedEnv Address{"LS_SERVICE_ADDRESS", nullptr};
    ScopedEnv Probe{"LS_PROBE_ADDRESS", nullptr};
};

TEST_F(LsTranslateSettingsTest, TheEnvironmentOverridesTheBuiltInAddresses) {
    // Naming the web keeps the own engine from serving and leaves the probe address without the
    // path that apertium adds, so both settings read back exactly as given.
    const ScopedEnv web("LS_SERVICE_API", "web");
    const struct {
        const char* Variable;
        std::string (*Read)();
    } settings[] = {{"LS_SERVICE_ADDRESS", LsTranslateSettings::ServiceAddress},
                    {"LS_PROBE_ADDRESS", LsTranslateSettings::ProbeAddress}};
    for (const auto& setting : settings) {
        std::string builtIn;
        {
            // The inner block ends this override before the next one starts, so each reading sees
            // a single state of the variable.
            const ScopedEnv unset(setting.Variable, nullptr);
            builtIn = setting.Read();
        }
        EXPECT_FALSE(builtIn.empty()) << setting.Variable;
        {
            // An empty variable counts as unset and gives the built-in address, not an empty one.
            const ScopedEnv empty(setting.Variable, "");
            EXPECT_EQ(setting.Read(), builtIn) << setting.Variable;
        }
        const ScopedEnv set(setting.Variable, "http://127.0.0.1:2737");
        EXPECT_EQ(setting.Read(), "http://127.0.0.1:2737") << setting.Variable;
    }
}

TEST_F(LsTranslateSettingsTest, WithApertiumTheProbeAsksTheEnginesListOfPairs) {
    // With a service address given, apertium does not mean the own engine. Its port differs from
    // those of the probe addresses, so a probe built from the wrong address would show.
    const ScopedEnv service("LS_SERVICE_ADDRESS", "http://127.0.0.1:2738");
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
    // With apertium, listPairs is added only where the address has no path of its own: a lone
    // trailing slash is not doubled, and /stats stays as it is. With ajax the address is kept
    // unchanged.
    for (const auto& c : cases) {
        const ScopedEnv api("LS_SERVICE_API", c.Api);
        const ScopedEnv address("LS_PROBE_ADDRESS", c.Address);
        EXPECT_EQ(LsTranslateSettings::ProbeAddress(), c.Probe) << c.Api << " " << c.Address;
    }
}

TEST_F(LsTranslateSettingsTest, ApertiumInAnyCaseChoosesItsPaths) {
    // Without an address, choosing apertium would leave the service to the own engine.
    const ScopedEnv address("LS_SERVICE_ADDRESS", "http://127.0.0.1:2737");
    const struct {
        const char* Value;
        TServiceApi Api;
    } cases[] = {
        {"apertium", TServiceApi::Apertium},
        {"Apertium", TServiceApi::Apertium},
        {"ajax", TServiceApi::Ajax},
        {"google", TServiceApi::Ajax},
    };
    // Only apertium is matched, whatever its case; another name, such as google, gives Ajax.
    for (const auto& c : cases) {
        const ScopedEnv api("LS_SERVICE_API", c.Value);
        EXPECT_EQ(LsTranslateSettings::ServiceApi(), c.Api) << c.Value;
    }
}

// Where a setting comes from: its variable, when set and not empty, else its
// registry value.
struct SourceCase {
    const char* Name;
    // A pointer to member lets one test body set and check whichever of the three fields the case
    // is about.
    std::string TChoices::*Setting;
    const char* Variable;
    std::optional<const char*> Environment;  // nullopt: unset
    std::string Registered;                  // empty: no value
    std::string Chosen;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it, the struct would be printed as raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.Variable << " " << c.Name;
}

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second such base would be ambiguous.
class SettingSourceTest : public LsTranslateSettingsTest,
                          public testing::WithParamInterface<SourceCase> {};

TEST_P(SettingSourceTest, IsTheVariableElseTheRegistryValue) {
    const SourceCase& c = GetParam();
    TChoices registered;
    registered.*c.Setting = c.Registered;
    Register(registered);
    // nullopt becomes a null pointer and so unsets the variable, while an empty string is passed
    // on as set but empty.
    const ScopedEnv variable(c.Variable, c.Environment.value_or(nullptr));
    // The other two fields stay empty, so comparing all three also shows that a value does not
    // turn up under another setting.
    TChoices expected;
    expected.*c.Setting = c.Chosen;
    const TChoices chosen = LsTranslateSettings::Chosen();
    EXPECT_EQ(chosen.Service, expected.Service);
    EXPECT_EQ(chosen.ServiceAddress, expected.ServiceAddress);
    EXPECT_EQ(chosen.ProbeAddress, expected.ProbeAddress);
}

std::vector<SourceCase> SourceCases() {
    const struct {
        const char* Name;
        std::string TChoices::*Setting;
        const char* Variable;
    } settings[] = {
        {"Service", &TChoices::Service, "LS_SERVICE_API"},
        {"ServiceAddress", &TChoices::ServiceAddress, "LS_SERVICE_ADDRESS"},
        {"ProbeAddress", &TChoices::ProbeAddress, "LS_PROBE_ADDRESS"},
    };
    const struct {
        const char* Name;
        std::optional<const char*> Environment;
        const char* Registered;
        const char* Chosen;
    } sources[] = {
        {"NeitherChoosesNothing", std::nullopt, "", ""},
        {"TheRegistryAlone", std::nullopt, "apertium", "apertium"},
        {"AnEmptyVariableLeavesTheRegistry", "", "http://10.0.0.2", "http://10.0.0.2"},
        {"TheVariableOverridesTheRegistry", "web", "http://10.0.0.2", "web"},
        {"TheVariableAlone", "http://10.0.0.3:8080", "", "http://10.0.0.3:8080"},
    };
    std::vector<SourceCase> cases;
    for (const auto& setting : settings) {
        for (const auto& source : sources) {
            // The pointers copied here are to string literals, so the cases stay valid after the
            // local arrays are gone.
            cases.push_back({source.Name, setting.Setting, setting.Variable, source.Environment,
                             source.Registered, source.Chosen});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingSourceTest, testing::ValuesIn(SourceCases()),
                         [](const testing::TestParamInfo<SourceCase>& info) {
                             // Source names repeat for each setting and test names must be unique,
                             // so the variable goes in front, as in
                             // LS_SERVICE_API_TheRegistryAlone.
                             return std::string(info.param.Variable) + "_" + info.param.Name;
                         });

// Whether the translator's own engine serves what the user chose.
struct OwnEngineCase {
    const char* Name;
    TChoices Chosen;
    bool Serves;
};

void PrintTo(const OwnEngineCase& c, std::ostream* os) {
    *os << c.Name;
}

// Needs no hive or variables, as the choices are passed in directly.
class OwnEngineChoiceTest : public testing::TestWithParam<OwnEngineCase> {};

TEST_P(OwnEngineChoiceTest, ServesWithoutAnAddressWhereApertiumOrNothingIsChosen) {
    EXPECT_EQ(LsTranslateSettings::OwnEngineServes(GetParam().Chosen), GetParam().Serves);
}

// The values are service, service address and probe address, in that order. A service address
// always rules the own engine out, while a probe address does so only when no service is named.
INSTANTIATE_TEST_SUITE_P(
    Choices, OwnEngineChoiceTest,
    testing::Values(OwnEngineCase{"Nothing", {"", "", ""}, true},
                    OwnEngineCase{"Apertium", {"apertium", "", ""}, true},
                    OwnEngineCase{"ApertiumInAnyCase", {"APERTIUM", "", ""}, true},
                    OwnEngineCase{"ApertiumWithAProbeAddress", {"apertium", "", "http://p"}, true},
                    OwnEngineCase{"TheWeb", {"web", "", ""}, false},
                    OwnEngineCase{"AnAddress", {"", "http://a", ""}, false},
                    OwnEngineCase{"ApertiumAtAnAddress", {"apertium", "http://a", ""}, false},
                    OwnEngineCase{"AProbeAddressAlone", {"", "", "http://p"}, false}),
    [](const testing::TestParamInfo<OwnEngineCase>& info) { return std::string(info.param.Name); });

// The service that the registry's values give, where the own engine does
// not serve.
struct ServiceCase {
    const char* Name;
    TChoices Registered;
    TServiceApi Api;
    std::string Address;
    std::string Probe;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
    *os << c.Name;
}

// Built on the fixture so that the variables are unset and the registry alone decides.
class RegisteredServiceTest : public LsTranslateSettingsTest,
                              public testing::WithParamInterface<ServiceCase> {};

TEST_P(RegisteredServiceTest, GivesItsPathsAndAddresses) {
    const ServiceCase& c = GetParam();
    // Has to come before Service(), which works from the registered values.
    Register(c.Registered);
    const LsTranslateSettings::TService service = LsTranslateSettings::Service();
    EXPECT_EQ(service.Api, c.Api);
    EXPECT_EQ(service.Address, c.Address);
    EXPECT_EQ(service.ProbeAddress, c.Probe);
    // A service reached by its address carries no engine.
    EXPECT_EQ(service.Engine, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Registered, RegisteredServiceTest,
    testing::Values(ServiceCase{"TheWebAtTheBuiltInAddresses",
                                {"web", "", ""},
                                TServiceApi::Ajax,
                                LS_SERVICE_ADDRESS,
                                LS_PROBE_ADDRESS},
                    ServiceCase{"TheWebElsewhere",
                                {"web", "http://10.0.0.2:8080", "http://10.0.0.2:8080/ping"},
                                TServiceApi::Ajax,
                                "http://10.0.0.2:8080",
                                "http://10.0.0.2:8080/ping"},
                    // A machine's own APY, probed where it answers: no web involved.
                    ServiceCase{"ApertiumElsewhereIsProbedAtItsListOfPairs",
                                {"apertium", "http://127.0.0.1:2737", ""},
                                TServiceApi::Apertium,
                                "http://127.0.0.1:2737",
                                "http://127.0.0.1:2737/listPairs"},
                    ServiceCase{"ApertiumWithAProbeAddress",
                                {"Apertium", "http://127.0.0.1:2737", "http://127.0.0.1:2739/"},
                                TServiceApi::Apertium,
                                "http://127.0.0.1:2737",
                                "http://127.0.0.1:2739/listPairs"},
                    // As the tests of the monitor and the window choose.
                    ServiceCase{"AProbeAddressAloneKeepsTheBuiltInService",
                                {"", "", "http://127.0.0.1:2739/ping"},
                                AnsiText::LowerAscii(LS_SERVICE_API) == "apertium"
                                    ? TServiceApi::Apertium
                                    : TServiceApi::Ajax,
                                LS_SERVICE_ADDRESS,
                                "http://127.0.0.1:2739/ping"}),
    [](const testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.Name); });

}  // namespace
