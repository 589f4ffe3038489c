#pragma once
// Where a top-level window may go: the part of its screen that windows may
// take, and the frame the window system puts around it.

#include <QMargins>
#include <QRect>

class QWidget;

namespace WindowFrame {

// The available geometry of the screen `window` is on; the primary screen's
// without a window.
QRect AvailableArea(const QWidget* window);

// The frame around `window` once the window system has drawn it; before
// that, a title bar and a border as the style draws them.
QMargins Margins(const QWidget& window);

// The height of a title bar in the window's style.
int TitleBarHeight(const QWidget& window);

}  // namespace WindowFrame
