// Icons of a library's resources, loaded as LoadIcon loads them.

#include "platform/winapi/ResourceIcons.h"
#include "platform/winapi/ShellIcons.h"

#include <gtest/gtest.h>
#include <QImage>

namespace {

TEST(ResourceIconsTest, ModuleInstancesAreOnePerNameAndNeverZero) {
    const HINSTANCE module = ModuleInstance("ResourceIconsTest");
    EXPECT_NE(module, 0);
    EXPECT_EQ(ModuleInstance("ResourceIconsTest"), module);
    EXPECT_NE(ModuleInstance("OtherModule"), module);
    EXPECT_NE(ModuleInstance("OtherModule"), 0);
}

TEST(ResourceIconsTest, LoadsTheStandardSizeInTheMostColoursThroughItsMask) {
    const HICON icon = LoadIcon(ModuleInstance("ResourceIconsTest"), "Window");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(ModuleInstance("ResourceIconsTest"), "window"), icon) << "shared";
    const QImage image = PixmapOf(icon).toImage();
    EXPECT_EQ(image.size(), QSize(32, 32));
    // The title bar is a blue that 16 colours do not have.
    EXPECT_EQ(image.pixelColor(1, 3), QColor(1, 86, 227));
    // The top row and the right margin are masked out.
    for (const QPoint transparent : {QPoint(0, 0), QPoint(31, 0), QPoint(31, 1)}) {
        EXPECT_EQ(image.pixelColor(transparent).alpha(), 0)
            << transparent.x() << "," << transparent.y();
    }
    EXPECT_EQ(image.pixelColor(0, 1).alpha(), 255);
}

TEST(ResourceIconsTest, NoIconForAnUnknownNameModuleOrInstance) {
    EXPECT_EQ(LoadIcon(ModuleInstance("ResourceIconsTest"), "OTHER"), nullptr);
    EXPECT_EQ(LoadIcon(ModuleInstance("ResourceIconsTest"), nullptr), nullptr);
    EXPECT_EQ(LoadIcon(ModuleInstance("NoResourcesHere"), "Window"), nullptr);
    EXPECT_EQ(LoadIcon(0, "Window"), nullptr);
    EXPECT_EQ(LoadIcon(1 << 20, "Window"), nullptr);
}

}  // namespace
