#pragma once
// Program icons drawn as vector pictures on a 32-pixel grid, so one drawing
// serves the window (32 pixels) and every size of the desktop's icon theme.

#include <QImage>
#include <functional>

class QPainter;

namespace GridIcon {

// A transparent `size` x `size` image on which `draw` paints, antialiased,
// in grid units.
QImage Draw(int size, const std::function<void(QPainter&)>& draw);

}  // namespace GridIcon
