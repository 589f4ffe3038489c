/*
 * Keeps one list of rows and shows it through a table and an icon view that share a model and a
 * selection. The model holds no data: it reads the items, columns and image lists of the list view
 * whenever Qt asks. Changes to rows are therefore announced to Qt around the change itself, or,
 * between BeginUpdate and EndUpdate, by a single model reset. Items report their own edits through
 * ItemChanged, and user handlers run inside GuardedCall, so their exceptions end at the error
 * display.
 */
#include "platform/vcl/ListView.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/AnsiQString.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>

// The rows as Qt's views read them; the texts stay ANSI until shown.
class TListModel : public QAbstractTableModel {
public:
    explicit TListModel(TListView& view) : FView(view) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : FView.Count();
    }
    int columnCount(const QModelIndex& parent) const override {
        // At least one column, so that captions show in the icon view even when AddColumn was
        // never called.
        return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FView.FColumns.size()));
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const TListItem& item = *FView.Items(index.row());
        if (role == Qt::DisplayRole) {
            if (index.column() == 0) {
                return FromAnsi(item.Caption());
            }
            // Column 0 is the caption, so column 2 reads sub-item 1; a row with fewer sub-items
            // shows an empty cell.
            const auto sub = static_cast<std::size_t>(index.column() - 1);
            return sub < item.SubItems().size() ? FromAnsi(item.SubItems()[sub]) : QString();
        }
        if (role == Qt::DecorationRole && index.column() == 0) {
            // The style, not the asking view, picks the list, since both views read this one
            // model.
            const TImageList* images =
                FView.FViewStyle == TViewStyle::vsIcon ? FView.FLargeImages : FView.FSmallImages;
            if (images && item.ImageIndex() >= 0) {
                return images->Image(item.ImageIndex());
            }
            // A row without an image keeps the image's room, so its text
            // lines up with the others.
            if (images) {
                return Blank(images->Size());
            }
        }
        if (role == Qt::ToolTipRole && index.column() == 0 &&
            FView.FViewStyle == TViewStyle::vsIcon && !FView.IconLabelFits(item.Caption())) {
            return FromAnsi(item.Caption());
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
            section < static_cast<int>(FView.FColumns.size())) {
            return FromAnsi(FView.FColumns[section]);
        }
        return {};
    }

    void Reset(bool begin) { begin ? beginResetModel() : endResetModel(); }
    // Qt wants the begin call before the rows change and the end call after, so callers make both,
    // with the edit of FItems between them.
    void Insert(int row, bool begin) { begin ? beginInsertRows({}, row, row) : endInsertRows(); }
    void Remove(int row, bool begin) { begin ? beginRemoveRows({}, row, row) : endRemoveRows(); }
    void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount({}) - 1)); }
    void ImagesChanged() {
        // An empty list has no last row to name in the signal.
        if (FView.Count() > 0) {
            emit dataChanged(index(0, 0), index(FView.Count() - 1, 0), {Qt::DecorationRole});
        }
    }

private:
    static QPixmap Blank(QSize size) {
        QPixmap blank(size);
        blank.fill(Qt::transparent);
        return blank;
    }

    TListView& FView;
};

// Each item of the icon view fills its cell, so its label wraps and is cut
// to the cell's width and two lines, not to the widest first label.
class TIconCellDelegate : public QStyledItemDelegate {
public:
    TIconCellDelegate(QSize cell, QObject* parent) : QStyledItemDelegate(parent), FCell(cell) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return FCell; }
    void SetCell(QSize cell) { FCell = cell; }

private:
    QSize FCell;
};

void TListItem::SetCaption(const std::string& caption) {
    FCaption = caption;
    Changed();
}

void TListItem::AddSubItem(const std::string& text) {
    FSubItems.push_back(text);
    Changed();
}

void TListItem::SetSubItem(int index, const std::string& text) {
    // at() throws std::out_of_range for a sub-item that was never added, and the views are then
    // not told of a change.
    FSubItems.at(index) = text;
    Changed();
}

void TListItem::SetImageIndex(int index) {
    FImageIndex = index;
    Changed();
}

void TListItem::Changed() {
    FOwner.ItemChanged(FIndex);
}

TListView::TListView(QWidget* parent)
    : QWidget(parent),
      FModel(new TListModel(*this)),
      FReportView(new QTreeView()),
      FIconView(new QListView()),
      FStack(new QStackedLayout(this)) {
    FModel->setParent(this);
    FReportView->setRootIsDecorated(false);
    FReportView->setUniformRowHeights(true);
    FReportView->setAllColumnsShowFocus(true);
    FReportView->setItemsExpandable(false);
    // Columns keep their widths; room to their right stays empty.
    FReportView->header()->setStretchLastSection(false);
    FIconView->setViewMode(QListView::IconMode);
    FIconView->setMovement(QListView::Static);
    FIconView->setResizeMode(QListView::Adjust);
    FIconView->setUniformItemSizes(true);
    FIconView->setWordWrap(true);
    FIconView->setTextElideMode(Qt::ElideRight);
    FIconCells = new TIconCellDelegate(QSize(kIconCellWidth, 48), FIconView);
    FIconView->setItemDelegate(FIconCells);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReportView),
                                    static_cast<QAbstractItemView*>(FIconView)}) {
        view->setModel(FModel);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->setIconSize({TImageList::DefaultSize, TImageList::DefaultSize});
        // Mouse events of an item view arrive at its viewport, so the filter for double clicks has
        // to sit there.
        view->viewport()->installEventFilter(this);
        // The position comes in viewport coordinates, not those of the view, whose header would
        // shift it.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            ContextPopup(view->viewport()->mapToGlobal(at));
        });
        FStack->addWidget(view);
    }
    // One selection for both views, so switching keeps the selected row.
    FIconView->setSelectionModel(FReportView->selectionModel());
    FStack->setCurrentWidget(FReportView);
    setFocusProxy(FReportView);
}

TListView::~TListView() = default;

void TListView::AddColumn(const std::string& caption, int width) {
    // The reset makes the header count its sections anew; the width can be set only afterwards,
    // when the new section exists. It also clears the selection.
    FModel->Reset(true);
    FColumns.push_back(caption);
    FModel->Reset(false);
    const int column = static_cast<int>(FColumns.size()) - 1;
    FReportView->setColumnWidth(column, width);
}

TListItem* TListView::Add() {
    const int row = Count();
    if (!FUpdating) {
        FModel->Insert(row, true);
    }
    // The constructor is private to TListView, out of reach of std::make_unique. Each item has its
    // own allocation, so the pointer returned stays good while the vector grows, until the row is
    // deleted.
    FItems.push_back(std::unique_ptr<TListItem>(new TListItem(*this, row)));
    if (!FUpdating) {
        FModel->Insert(row, false);
    }
    return FItems.back().get();
}

void TListView::Delete(TListItem* item) {
    const int row = item->Index();
    // Turns away an item of another list whose index happens to fit here. The item must still be
    // alive, as its index is read first.
    if (row < 0 || row >= Count() || FItems[row].get() != item) {
        return;
    }
    if (!FUpdating) {
        FModel->Remove(row, true);
    }
    // This destroys the item, so pointers to it must not be used afterwards.
    FItems.erase(FItems.begin() + row);
    // Later items move up by one: after row 1 of 4 goes, the former rows 2 and 3 get indexes 1 and
    // 2.
    for (int i = row; i < Count(); ++i) {
        FItems[i]->FIndex = i;
    }
    if (!FUpdating) {
        FModel->Remove(row, false);
    }
}

void TListView::BeginUpdate() {
    // Calls may nest; only the outermost pair resets the model, so each BeginUpdate needs its
    // EndUpdate. The reset clears the selection.
    if (FUpdating++ == 0) {
        FModel->Reset(true);
    }
}

void TListView::EndUpdate() {
    if (--FUpdating == 0) {
        FModel->Reset(false);
    }
}

void TListView::ItemChanged(int index) {
    // During an update nothing is sent, because the closing reset makes the views read every row
    // again.
    if (!FUpdating && index < Count()) {
        FModel->RowChanged(index);
    }
}

TListItem* TListView::Selected() const {
    const QModelIndexList rows = FReportView->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : Items(rows.front().row());
}

void TListView::SetSelected(TListItem* item) {
    QItemSelectionModel* selection = FReportView->selectionModel();
    if (!item) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = FModel->index(item->Index(), 0);
    // Rows extends the selection over all columns; selectedRows() in Selected counts only rows
    // selected whole.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Items of the icon view stand 75 pixels apart with up to two lines of
// label under the icon, as Windows' icon view places them.
QSize TListView::IconCell() const {
    // With a line spacing of 15 and icons 32 high, the cell is 75 wide and 30 + 32 + 12 = 74 high.
    const int lines = 2 * FIconView->fontMetrics().lineSpacing();
    return {kIconCellWidth, FIconView->iconSize().height() + lines + 12};
}

bool TListView::IconLabelFits(const std::string& caption) const {
    const QRect room(0, 0, kIconCellWidth - 6, 2 * FIconView->fontMetrics().lineSpacing());
    const QRect needed = FIconView->fontMetrics().boundingRect(
        room, Qt::AlignHCenter | Qt::TextWordWrap, FromAnsi(caption));
    // A third line makes the text too high, and a single word that cannot wrap makes it too wide.
    return needed.width() <= room.width() && needed.height() <= room.height();
}

void TListView::SetViewStyle(TViewStyle style) {
    if (style == TViewStyle::vsIcon) {
        // The cell follows the font and icon size of this moment; a later change to either needs
        // another call to take effect.
        FIconCells->SetCell(IconCell());
        FIconView->setGridSize(IconCell());
    }
    // Set before the calls below, as CurrentView and the model's choice of images both read it.
    FViewStyle = style;
    QAbstractItemView* view = CurrentView();
    FStack->setCurrentWidget(view);
    setFocusProxy(view);
    FModel->ImagesChanged();
}

QAbstractItemView* TListView::CurrentView() const {
    if (FViewStyle == TViewStyle::vsIcon) {
        return FIconView;
    }
    return FReportView;
}

void TListView::SetLargeImages(TImageList* images) {
    FLargeImages = images;
    FModel->ImagesChanged();
}

void TListView::SetSmallImages(TImageList* images) {
    FSmallImages = images;
    FModel->ImagesChanged();
}

void TListView::ContextPopup(const QPoint& at) {
    GuardedCall([&] {
        if (FOnContextPopup) {
            FOnContextPopup(this);
        }
        // Read after the handler has run, so the handler can still swap or fill the menu; if it
        // throws, no menu appears.
        if (FPopupMenu) {
            FPopupMenu->Popup(at);
        }
    });
}

bool TListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched == CurrentView()->viewport()) {
        // The view selects the row on the press before; the handler reads it.
        GuardedCall([&] {
            if (FOnDblClick) {
                FOnDblClick(this);
            }
        });
    }
    // The event is never swallowed, so the view still handles the double click itself.
    return false;
}
