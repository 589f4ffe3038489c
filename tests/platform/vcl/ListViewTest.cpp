// Rows without an image line up with the others, and the icon view gives
// each label two lines of a 75-pixel cell, as the native list view does.

#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListView.h"
#include "platform/winapi/CodePage.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QTreeView>

namespace {

// The 16-pixel side is the size the tests expect for the blank image and for the icon's share of a
// cell.
QIcon Square() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class ListViewTest : public testing::Test {
protected:
    // Rows 0 to 2 have an image and row 3 has none. One image list serves both the small and the
    // large images, so both views draw at 16 pixels. The events are processed so that the view is
    // laid out before a test measures it.
    ListViewTest() {
        View.AddColumn("名称", 150);
        View.SetSmallImages(&Images);
        View.SetLargeImages(&Images);
        for (const char* name :
             {"alpha", "伽马射线暴", "a name of forty characters, far too long"}) {
            TListItem* row = View.Add();
            row->SetCaption(name);
            row->SetImageIndex(Images.Add(Square()));
        }
        View.Add()->SetCaption("missing");
        View.resize(400, 300);
        View.show();
        QApplication::processEvents();
    }

    // Asks for the current view on each call, so an index taken after a change of view style
    // belongs to the view then shown.
    QModelIndex Row(int row) const { return View.CurrentView()->model()->index(row, 0); }

    TImageList Images;
    TListView View;
};

TEST_F(ListViewTest, ARowWithoutAnImageKeepsTheImagesRoom) {
    const QVariant blank = Row(3).data(Qt::DecorationRole);
    ASSERT_TRUE(blank.isValid());
    EXPECT_EQ(qvariant_cast<QPixmap>(blank).size(), QSize(16, 16));
    // What the row needs besides its text is the same with and without an image.
    QTreeView& table = *View.ReportView();
    // The captions differ in length, so the text's width is subtracted to leave just the icon's
    // room and the margins.
    const auto room = [&table](const QModelIndex& row) {
        return table.sizeHintForIndex(row).width() -
               table.fontMetrics().horizontalAdvance(row.data().toString());
    };
    EXPECT_EQ(room(Row(3)), room(Row(0)));
}

TEST_F(ListViewTest, IconLabelsGetTwoLinesOfAWideCellAndLongOnesATooltip) {
    View.SetViewStyle(TViewStyle::vsIcon);
    // The icon view needs its layout done before visualRect is read.
    QApplication::processEvents();
    const QRect cell = View.IconView()->visualRect(Row(0));
    EXPECT_GE(cell.width(), 70);
    const QFontMetrics metrics = View.IconView()->fontMetrics();
    // The image plus two text lines: with a line spacing of 15, at least 16 + 30 = 46 pixels.
    EXPECT_GE(cell.height(), 16 + 2 * metrics.lineSpacing());
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("alpha")), cell.width());
    EXPECT_FALSE(Row(0).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(Row(1).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(Row(2).data(Qt::ToolTipRole).toString(),
              QStringLiteral("a name of forty characters, far too long"));
}

}  // namespace
