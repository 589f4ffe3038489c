#pragma once
// A list view in two views over the same rows: a detail table with columns,
// and an icon view. Rows carry a caption, sub-items, an image index into the
// view's image lists and a data pointer of the caller's.

#include "platform/vcl/Classes.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTreeView;
class TImageList;
class TListModel;
class TIconCellDelegate;
class TListView;
class TPopupMenu;

enum class TViewStyle { vsIcon, vsReport };

class TListItem {
public:
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    // The texts of the columns after the first.
    const std::vector<std::string>& SubItems() const { return FSubItems; }
    void AddSubItem(const std::string& text);
    void SetSubItem(int index, const std::string& text);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    int Index() const { return FIndex; }

private:
    friend class TListView;
    TListItem(TListView& owner, int index) : FOwner(owner), FIndex(index) {}
    void Changed();

    TListView& FOwner;
    int FIndex;
    std::string FCaption;
    std::vector<std::string> FSubItems;
    int FImageIndex = -1;
    void* FData = nullptr;
};

class TListView : public QWidget, public TObject {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);
    ~TListView() override;

    void AddColumn(const std::string& caption, int width);

    int Count() const { return static_cast<int>(FItems.size()); }
    TListItem* Items(int index) const { return FItems.at(index).get(); }
    // Appends a row.
    TListItem* Add();
    void Delete(TListItem* item);
    // Many rows at once: the views catch up once, at the end.
    void BeginUpdate();
    void EndUpdate();

    // The selected row, or nullptr.
    TListItem* Selected() const;
    void SetSelected(TListItem* item);

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    // Not owned. The icon view shows the large images, the table the small ones.
    void SetLargeImages(TImageList* images);
    void SetSmallImages(TImageList* images);
    TImageList* LargeImages() const { return FLargeImages; }
    TImageList* SmallImages() const { return FSmallImages; }

    // Not owned; shown on a right-click or the context menu key, after OnContextPopup.
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
    void SetOnContextPopup(TNotifyEvent handler) { FOnContextPopup = std::move(handler); }
    void SetOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }

    // The view on screen now.
    QAbstractItemView* CurrentView() const;
    QTreeView* ReportView() const { return FReportView; }
    QListView* IconView() const { return FIconView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TListItem;
    friend class TListModel;
    void ItemChanged(int index);
    void ContextPopup(const QPoint& at);
    QSize IconCell() const;
    // True when the caption shows whole in two lines under its icon; a
    // longer one shows its whole text in a tooltip.
    bool IconLabelFits(const std::string& caption) const;

    static constexpr int kIconCellWidth = 75;

    std::vector<std::unique_ptr<TListItem>> FItems;
    std::vector<std::string> FColumns;
    TListModel* FModel;
    QTreeView* FReportView;
    QListView* FIconView;
    TIconCellDelegate* FIconCells;
    QStackedLayout* FStack;
    TViewStyle FViewStyle = TViewStyle::vsReport;
    TImageList* FLargeImages = nullptr;
    TImageList* FSmallImages = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    TNotifyEvent FOnContextPopup;
    TNotifyEvent FOnDblClick;
    int FUpdating = 0;
};
