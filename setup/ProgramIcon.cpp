#include "setup/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/vcl/GridIcon.h"

namespace ProgramIcon {

// A blue tile in the window's colours with a white arrow into a tray: the
// add-in goes into the IDE. Drawn on a 32-pixel grid, scaled to the size.
QImage Image(int size) {
    return GridIcon::Draw(size, [](QPainter& painter) {
        QLinearGradient tile(0, 0, 32, 32);
        tile.setColorAt(0, QColor(26, 146, 255));
        tile.setColorAt(1, QColor(0, 88, 168));
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile);
        painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

        painter.setBrush(Qt::white);
        QPainterPath arrow;
        arrow.moveTo(13, 5);
        arrow.lineTo(19, 5);
        arrow.lineTo(19, 13);
        arrow.lineTo(24, 13);
        arrow.lineTo(16, 21);
        arrow.lineTo(8, 13);
        arrow.lineTo(13, 13);
        arrow.closeSubpath();
        painter.drawPath(arrow);

        QPainterPath tray;
        tray.moveTo(6, 20);
        tray.lineTo(6, 26);
        tray.lineTo(26, 26);
        tray.lineTo(26, 20);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tray);
    });
}

QIcon Icon() {
    return QIcon(QPixmap::fromImage(Image(32)));
}

}  // namespace ProgramIcon
