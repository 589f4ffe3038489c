#pragma once
// The close button's image: an 8 x 8 square with a transparent diagonal cross,
// two pixels wide, cut out of it.

#include <QImage>

namespace CloseMark {

QImage Image();

}  // namespace CloseMark
