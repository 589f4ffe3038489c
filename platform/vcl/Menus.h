#pragma once
// Menu items as the add-in sees them: a tree of items with caption, hint, tag,
// shortcut and click handler, mirrored into Qt actions and menus. A parent
// owns its items; freeing an item takes it and everything below it out of
// the menu it sits in. A submenu hands its items to Qt when it is about to
// show: Qt adds actions one by one at linear cost each, which a tool list
// of thousands of entries should not pay at the IDE's start.

#include "platform/vcl/Classes.h"
#include "platform/vcl/ShortCut.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

class TMenuItem : public QObject, public TObject {
    Q_OBJECT
public:
    TMenuItem();
    ~TMenuItem() override;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t tag) { FTag = tag; }
    // Shown beside the caption only: keys are bound by the host's keymap.
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    // A check mark beside the caption.
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Visible() const;
    void SetVisible(bool visible);
    // The designed name, also the Qt object name of the item and its action.
    void SetName(const QString& name);
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent onClick) { FOnClick = std::move(onClick); }

    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(index); }
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    // Takes ownership.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Gives ownership back to the caller.
    void Remove(TMenuItem* item);

    void Click();
    QAction* Action() const { return FAction; }
    // The Qt menu of the items below, up to date; nullptr without items.
    QMenu* Menu();

protected:
    // Shows a new child in Qt, or marks the submenu for its next showing.
    virtual void ShowChild(int index, TMenuItem* item);
    virtual void HideChild(TMenuItem* item);

private:
    void UpdateText();
    void SyncSubmenu();

    std::string FCaption;
    std::string FHint;
    std::intptr_t FTag = 0;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    TNotifyEvent FOnClick;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    QAction* FAction;
    QMenu* FMenu = nullptr;
    bool FSubmenuStale = false;
};

namespace Menus {

// The items below `parent`, one a line, indented by two spaces a level: the
// caption, then a tab and the shortcut text where there is one; "-" for a
// separator.
QString TreeText(const TMenuItem& parent);

}  // namespace Menus

// A context menu: its items show in a Qt menu that pops up at a point.
class TPopupMenu {
public:
    TPopupMenu();
    ~TPopupMenu();
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

    TMenuItem* Items() const { return FItems; }
    // Shows the menu at a global position and returns at once.
    void Popup(const QPoint& at);

private:
    TMenuItem* FItems;
};

// The main menu of a window; its top-level items are the bar's menus.
class TMainMenu {
public:
    explicit TMainMenu(QMenuBar* bar);
    ~TMainMenu();
    TMainMenu(const TMainMenu&) = delete;
    TMainMenu& operator=(const TMainMenu&) = delete;

    TMenuItem* Items() const { return FItems; }
    QMenuBar* Bar() const { return FBar; }

private:
    QMenuBar* FBar;
    TMenuItem* FItems;
};
