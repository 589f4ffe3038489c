#include "platform/vcl/Menus.h"

#include "platform/vcl/Forms.h"
#include "platform/winapi/CodePage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <stdexcept>

namespace {

// The top-level item of a main menu: its children are the bar's menus.
class TMenuBarItem : public TMenuItem {
public:
    explicit TMenuBarItem(QMenuBar* bar) : FBar(bar) {}

protected:
    QWidget* ChildContainer() override { return FBar; }

private:
    // The bar may go first when its window closes.
    QPointer<QMenuBar> FBar;
};

}  // namespace

TMenuItem::TMenuItem() : FAction(new QAction(this)) {
    connect(FAction, &QAction::triggered, this, Guard([this] { Click(); }));
}

TMenuItem::~TMenuItem() {
    while (!FItems.empty()) {
        delete FItems.back();
    }
    if (FParent) {
        FParent->Remove(this);
    }
    delete FAction;
    delete FMenu;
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
    QWidget* container = ChildContainer();
    QAction* before = index < Count() ? FItems[index]->FAction : nullptr;
    container->insertAction(before, item->FAction);
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) {
        return;
    }
    FItems.erase(it);
    item->FParent = nullptr;
    if (QWidget* container = ChildContainer()) {
        container->removeAction(item->FAction);
    }
}

void TMenuItem::Click() {
    if (FOnClick) {
        FOnClick(this);
    }
}

QWidget* TMenuItem::ChildContainer() {
    if (!FMenu) {
        FMenu = new QMenu();
        FAction->setMenu(FMenu);
    }
    return FMenu;
}

TMainMenu::TMainMenu(QMenuBar* bar) : FBar(bar), FItems(new TMenuBarItem(bar)) {}

TMainMenu::~TMainMenu() {
    delete FItems;
}
