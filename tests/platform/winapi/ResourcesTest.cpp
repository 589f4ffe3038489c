/*
 * Checks that Resources::Find returns a resource's exact bytes, matching name and type without
 * regard to case, and returns nothing for a missing one.
 */
#include "platform/winapi/Resources.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, FindsByNameAndTypeWithoutRegardToCase) {
    for (const auto& [name, type] :
         {std::pair{"SDKMODULE", "RCDATA"}, std::pair{"sdkmodule", "rcdata"},
          std::pair{"SdkModule", "RcData"}}) {
        const auto data = Resources::Find("ResourcesTest", name, type);
        ASSERT_TRUE(data) << name << " " << type;
        EXPECT_EQ(*data, QByteArray("program %s;\r\nbegin\r\nend.\r\n"));
    }
}

TEST(ResourcesTest, MissingResourcesAreNothing) {
    // Each lookup changes one part of the key that succeeds above: type, name, then module.
    EXPECT_FALSE(Resources::Find("ResourcesTest", "SDKMODULE", "ICON"));
    EXPECT_FALSE(Resources::Find("ResourcesTest", "OTHER", "RCDATA"));
    EXPECT_FALSE(Resources::Find("OtherModule", "SDKMODULE", "RCDATA"));
}

}  // namespace
