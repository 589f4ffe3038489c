/*
 * Compares the image of the close mark with an expected picture, pixel by pixel.
 */
#include "setup/CloseMark.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(CloseMarkTest, IsASquareWithATransparentCrossTwoPixelsWide) {
    // X: the mark's colour; .: transparent.
    constexpr std::array<const char*, 8> picture = {
        "..XXXX..",  //
        "...XX...",  //
        "X......X",  //
        "XX....XX",  //
        "XX....XX",  //
        "X......X",  //
        "...XX...",  //
        "..XXXX..",  //
    };
    const QImage image = CloseMark::Image();
    ASSERT_EQ(image.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The row comes first in the picture, hence [y][x]. Qt::transparent is zero in all
            // four channels, so a transparent pixel must have no colour left either.
            const QColor expected =
                picture[y][x] == 'X' ? QColor(90, 134, 206) : QColor(Qt::transparent);
            EXPECT_EQ(image.pixelColor(x, y).rgba(), expected.rgba()) << "at " << x << "," << y;
        }
    }
}

}  // namespace
