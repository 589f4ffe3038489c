#pragma once
// The host's program icon, at any size: its window and the desktop's icon
// theme show it.

#include <QImage>

namespace HostIcon {

// `size` x `size` pixels, transparent around the tile.
QImage Image(int size);

}  // namespace HostIcon
