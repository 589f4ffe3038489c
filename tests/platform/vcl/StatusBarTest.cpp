// The last panel takes what is left of the bar, as the native status bar's
// last part does; the others keep their widths.

#include "platform/vcl/StatusBar.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

TEST(StatusBarTest, TheLastPanelStretchesToTheRightEdge) {
    QWidget window;
    auto* bar = new TStatusBar(&window);
    bar->AddPanel("author", 150);
    bar->AddPanel("time", 200);
    bar->AddPanel("a text far longer than its designed fifty pixels", 50);
    bar->Panel(2)->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(bar);
    window.resize(754, 405);
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(bar->Panel(0)->width(), 150);
    EXPECT_EQ(bar->Panel(1)->width(), 200);
    QLabel& last = *bar->Panel(2);
    EXPECT_GE(last.geometry().right(), bar->width() - 8);
    EXPECT_GE(last.contentsRect().width(), last.fontMetrics().horizontalAdvance(last.text()));

    window.resize(500, 405);
    QApplication::processEvents();
    EXPECT_EQ(bar->Panel(1)->width(), 200);
    EXPECT_GE(bar->Panel(2)->width(), 50);
}

}  // namespace
