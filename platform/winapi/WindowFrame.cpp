/*
 * Answers from Qt's screen, window and style data where a window may go and how thick its frame
 * is.
 */
#include "platform/winapi/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace WindowFrame {

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins Margins(const QWidget& window) {
    // With no native window yet, or all-zero margins from it, the style decides: a border of 4 and
    // a title bar of 24 give left 4, top 24, right 4, bottom 4.
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins drawn = handle->frameMargins();
        if (!drawn.isNull()) {
            return drawn;
        }
    }
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, TitleBarHeight(window), border, border};
}

int TitleBarHeight(const QWidget& window) {
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

}  // namespace WindowFrame
