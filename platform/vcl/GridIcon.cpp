/*
 * Scales the painter so that one drawing in grid units fills an image of the wanted size; 48
 * pixels give factor 1.5.
 */
#include "platform/vcl/GridIcon.h"

#include <QPainter>

namespace GridIcon {

QImage Draw(int size, const std::function<void(QPainter&)>& draw) {
    constexpr qreal grid = 32;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / grid, size / grid);
    draw(painter);
    return image;
}

}  // namespace GridIcon
