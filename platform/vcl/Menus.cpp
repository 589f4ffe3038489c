#include "platform/vcl/Menus.h"

#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// The top-level item of a main menu: its children are the bar's menus.
class TMenuBarItem : public TMenuItem {
public:
    explicit TMenuBarItem(QMenuBar* bar) : FBar(bar) {}

protected:
    // The bar is always on screen: its menus go in at once.
    void ShowChild(int index, TMenuItem* item) override {
        if (FBar) {
            QAction* before = index + 1 < Count() ? Items(index + 1)->Action() : nullptr;
            FBar->insertAction(before, item->Action());
        }
    }
    void HideChild(TMenuItem* item) override {
        if (FBar) {
            FBar->removeAction(item->Action());
        }
    }

private:
    // The bar may go first when its window closes.
    QPointer<QMenuBar> FBar;
};

}  // namespace

TMenuItem::TMenuItem() : FAction(new QAction(this)) {
    connect(FAction, &QAction::triggered, this, Guard([this] {
                // Qt toggles a checkable action itself; here only the handler does.
                FAction->setChecked(FChecked);
                Click();
            }));
}

TMenuItem::~TMenuItem() {
    // The submenu goes first, so the items below leave no Qt menu one by one.
    FAction->setMenu(nullptr);
    delete FMenu;
    FMenu = nullptr;
    while (!FItems.empty()) {
        delete FItems.back();
    }
    if (FParent) {
        FParent->Remove(this);
    }
    delete FAction;
}

void TMenuItem::SetCaption(const std::string& caption) {
    FCaption = caption;
    FAction->setSeparator(caption == "-");
    UpdateText();
}

void TMenuItem::SetHint(const std::string& hint) {
    FHint = hint;
    FAction->setStatusTip(FromAnsi(hint));
}

void TMenuItem::SetChecked(bool checked) {
    FChecked = checked;
    FAction->setCheckable(true);
    FAction->setChecked(checked);
}

bool TMenuItem::Visible() const {
    return FAction->isVisible();
}

void TMenuItem::SetVisible(bool visible) {
    FAction->setVisible(visible);
}

void TMenuItem::SetName(const QString& name) {
    setObjectName(name);
    FAction->setObjectName(name);
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    FShortCut = shortCut;
    UpdateText();
}

void TMenuItem::UpdateText() {
    if (FAction->isSeparator()) {
        FAction->setText(QString());
        return;
    }
    QString text = FromAnsi(FCaption);
    if (FShortCut != 0) {
        // Qt shows what follows a tab in the shortcut column.
        text += QLatin1Char('\t') + FromAnsi(Menus::ShortCutToText(FShortCut));
    }
    FAction->setText(text);
}

int TMenuItem::MenuIndex() const {
    if (!FParent) {
        return -1;
    }
    const auto& siblings = FParent->FItems;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (index < 0 || index > Count()) {
        throw std::out_of_range("menu index out of range");
    }
    if (item->FParent) {
        item->FParent->Remove(item);
    }
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    ShowChild(index, item);
}

void TMenuItem::Remove(TMenuItem* item) {
    // From the back: a parent frees its items from the last, and each one
    // removes itself here, so freeing a menu stays linear in its items.
    const auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    if (it == FItems.rend()) {
        return;
    }
    FItems.erase(std::next(it).base());
    item->FParent = nullptr;
    HideChild(item);
}

void TMenuItem::Click() {
    if (FOnClick) {
        FOnClick(this);
    }
}

void TMenuItem::ShowChild(int, TMenuItem*) {
    if (!FMenu) {
        FMenu = new QMenu();
        FAction->setMenu(FMenu);
        connect(FMenu, &QMenu::aboutToShow, this, [this] { SyncSubmenu(); });
    }
    FSubmenuStale = true;
}

void TMenuItem::HideChild(TMenuItem* item) {
    if (FMenu) {
        FMenu->removeAction(item->FAction);
    }
}

QMenu* TMenuItem::Menu() {
    if (FMenu) {
        SyncSubmenu();
    }
    return FMenu;
}

void TMenuItem::SyncSubmenu() {
    if (!FSubmenuStale) {
        return;
    }
    FSubmenuStale = false;
    QList<QAction*> actions;
    actions.reserve(Count());
    for (TMenuItem* item : FItems) {
        actions.append(item->FAction);
    }
    if (FMenu->actions() == actions) {
        return;
    }
    for (QAction* action : FMenu->actions()) {
        FMenu->removeAction(action);
    }
    FMenu->addActions(actions);
}

namespace Menus {

namespace {

void AppendTree(QString& text, const TMenuItem& parent, int level) {
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        text += QString(level * 2, QLatin1Char(' '));
        text += item.Action()->isSeparator() ? QStringLiteral("-") : item.Action()->text();
        text += QLatin1Char('\n');
        AppendTree(text, item, level + 1);
    }
}

}  // namespace

QString TreeText(const TMenuItem& parent) {
    QString text;
    AppendTree(text, parent, 0);
    return text;
}

}  // namespace Menus

TPopupMenu::TPopupMenu() : FItems(new TMenuItem()) {}

TPopupMenu::~TPopupMenu() {
    delete FItems;
}

void TPopupMenu::Popup(const QPoint& at) {
    if (QMenu* menu = FItems->Menu()) {
        menu->popup(at);
    }
}

TMainMenu::TMainMenu(QMenuBar* bar) : FBar(bar), FItems(new TMenuBarItem(bar)) {}

TMainMenu::~TMainMenu() {
    delete FItems;
}
