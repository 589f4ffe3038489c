#include "host/HostIcon.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/vcl/GridIcon.h"

namespace HostIcon {

// An editor window on a dark tile: a blue title bar and lines of code in
// three indents, as an IDE shows a unit. Drawn on a 32-pixel grid.
QImage Image(int size) {
    return GridIcon::Draw(size, [](QPainter& painter) {
        painter.setPen(Qt::NoPen);

        QLinearGradient tile(0, 0, 0, 32);
        tile.setColorAt(0, QColor(60, 70, 86));
        tile.setColorAt(1, QColor(30, 36, 46));
        painter.setBrush(tile);
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(5, 6, 22, 20), 2, 2);
        painter.setBrush(QColor(0, 88, 168));
        painter.drawRect(QRectF(5, 6, 22, 4));

        struct CodeLine {
            qreal Indent, Length;
            QColor Colour;
        };
        const CodeLine lines[] = {{0, 10, QColor(0, 88, 168)},
                                  {3, 12, QColor(90, 98, 110)},
                                  {3, 8, QColor(26, 146, 255)},
                                  {0, 6, QColor(0, 88, 168)}};
        qreal y = 12.5;
        for (const CodeLine& line : lines) {
            painter.setBrush(line.Colour);
            painter.drawRoundedRect(QRectF(8 + line.Indent, y, line.Length, 2), 1, 1);
            y += 3.25;
        }
    });
}

}  // namespace HostIcon
