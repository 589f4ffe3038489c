#include "setup/CloseMark.h"

#include <cstdlib>

namespace CloseMark {

QImage Image() {
    constexpr int size = 8;
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Within one pixel of a diagonal in x is two pixels across the line.
            const bool onCross = std::abs(x - y) <= 1 || std::abs(x + y - (size - 1)) <= 1;
            image.setPixelColor(x, y, onCross ? QColor(Qt::transparent) : QColor(90, 134, 206));
        }
    }
    return image;
}

}  // namespace CloseMark
