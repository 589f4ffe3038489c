#pragma once
// A strip painted with a horizontal gradient that reports mouse presses, so
// the borderless window can be dragged by it.

#include <QColor>
#include <QWidget>

class TGradientStrip : public QWidget {
    Q_OBJECT

public:
    TGradientStrip(QColor startColor, QColor endColor, QWidget* parent);

signals:
    void MouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor FStartColor;
    QColor FEndColor;
};
