// A designed drop-down list opens below its box with at most eight rows.

#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>

namespace {

TEST(ControlsTest, ADropDownListOpensBelowItsBoxWithEightRows) {
    QWidget window;
    window.resize(400, 600);
    auto* box = Controls::Place<QComboBox>(&window, "ComboBox1", 25, 142, 88, 21);
    for (int i = 0; i < 89; ++i) {
        box->addItem(QString::number(i));
    }
    // With a row far down the list selected, a popup that lines its current row up with the box
    // would open over it, and the position check below would fail.
    box->setCurrentIndex(50);
    window.show();
    QApplication::processEvents();
    box->showPopup();
    QApplication::processEvents();

    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    const QRect popup = list->window()->geometry();
    const QPoint below = box->mapToGlobal(QPoint(0, box->height()));
    EXPECT_GE(popup.top(), below.y() - 1);
    // Eight rows plus the frame at top and bottom, with four pixels of slack for the style.
    EXPECT_LE(list->height(), 8 * list->sizeHintForRow(0) + 2 * list->frameWidth() + 4);
    box->hidePopup();
}

}  // namespace
