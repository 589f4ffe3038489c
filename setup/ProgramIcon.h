#pragma once
// The installer's program icon: 32 x 32 in 32-bit colour for its window, and
// the same picture at any size for the desktop's icon theme.

#include <QIcon>
#include <QImage>

namespace ProgramIcon {

QIcon Icon();
// `size` x `size` pixels, transparent around the tile.
QImage Image(int size);

}  // namespace ProgramIcon
