#pragma once
// What an icon handle (HICON) points to.

#include <QPixmap>

struct TIconImage {
    QPixmap Pixmap;
};
