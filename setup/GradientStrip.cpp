/*
 * Paints a left-to-right gradient and turns a press of any mouse button into the MouseDown signal.
 */
#include "setup/GradientStrip.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

TGradientStrip::TGradientStrip(QColor startColor, QColor endColor, QWidget* parent)
    : QWidget(parent), FStartColor(startColor), FEndColor(endColor) {}

void TGradientStrip::paintEvent(QPaintEvent*) {
    // The end point is the current width, so the gradient follows a resize.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, FStartColor);
    gradient.setColorAt(1, FEndColor);
    QPainter(this).fillRect(rect(), gradient);
}

void TGradientStrip::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit MouseDown();
}
