/*
 * Checks that a tree of TMenuItem objects and the Qt menus that show it stay in step. Tests build
 * items, attach them below MainMenu, then read back the QAction lists of the bar or of a submenu.
 * A submenu is read after its aboutToShow signal, which the tests emit themselves in place of
 * opening it. Items are plain heap objects: a parent takes over those it accepts, and deleting one
 * removes it from the menu.
 */
#include "platform/vcl/Menus.h"

#include "platform/rtl/SysUtils.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

namespace {

QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (QAction* action : actions) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// The caller owns the item until a parent accepts it.
TMenuItem* Item(const char* caption) {
    auto* item = new TMenuItem();
    item->SetCaption(caption);
    return item;
}

class MenusTest : public testing::Test {
protected:
    QMenuBar Bar;
    // Declared after Bar, so it is built on a finished bar and destroyed before it.
    TMainMenu MainMenu{&Bar};
};

TEST_F(MenusTest, ItemsShowInQtInTheirOrder) {
    TMenuItem* file = Item("File");
    MainMenu.Items()->Add(file);
    file->Add(Item("B"));
    file->Insert(0, Item("A"));
    file->Add(Item("-"));
    // Position 3 equals the count at this point, so this insert appends: A, B, separator, then C.
    file->Insert(3, Item("C"));
    EXPECT_EQ(Texts(Bar.actions()), QStringList{QStringLiteral("File")});
    emit file->Action()->menu()->aboutToShow();
    EXPECT_EQ(Texts(file->Action()->menu()->actions()),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("-"),
                           QStringLiteral("C")}));
    EXPECT_EQ(file->Items(3)->MenuIndex(), 3);
    // A refused item stays the caller's.
    const std::unique_ptr<TMenuItem> refused(Item("X"));
    // The menu has four items, so 9 is out of range. The item must keep no parent, or it would be
    // freed twice.
    EXPECT_THROW(file->Insert(9, refused.get()), std::out_of_range);
    EXPECT_EQ(refused->Parent(), nullptr);
}

TEST_F(MenusTest, ASubmenuFollowsChangesMadeWhileHidden) {
    TMenuItem* file = Item("File");
    MainMenu.Items()->Add(file);
    file->Add(Item("A"));
    QMenu* menu = file->Action()->menu();
    emit menu->aboutToShow();
    file->Insert(0, Item("B"));
    // The list is B, A by now, so index 1 is A.
    delete file->Items(1);
    emit menu->aboutToShow();
    EXPECT_EQ(Texts(menu->actions()), QStringList{QStringLiteral("B")});
    EXPECT_EQ(Menus::TreeText(*MainMenu.Items()), QStringLiteral("File\n  B\n"));
}

TEST_F(MenusTest, FreeingAnItemTakesItAndItsItemsOutOfTheMenu) {
    TMenuItem* file = Item("File");
    TMenuItem* tools = Item("Tools");
    MainMenu.Items()->Add(file);
    MainMenu.Items()->Add(tools);
    tools->Add(Item("Sub"));
    delete tools;
    EXPECT_EQ(Texts(Bar.actions()), QStringList{QStringLiteral("File")});
    EXPECT_EQ(MainMenu.Items()->Count(), 1);
}

TEST_F(MenusTest, TheShortcutIsShownNotBound) {
    TMenuItem* item = Item("Run");
    item->SetShortCut(scCtrl | 'T');
    // Qt draws what follows the tab as the shortcut column, while the action's own shortcut stays
    // empty, so Qt never triggers it by key.
    EXPECT_EQ(item->Action()->text(), QStringLiteral("Run\tCtrl+T"));
    EXPECT_TRUE(item->Action()->shortcut().isEmpty());
    item->SetShortCut(0);
    EXPECT_EQ(item->Action()->text(), QStringLiteral("Run"));
    // Never added to a parent, so the test frees it.
    delete item;
}

TEST_F(MenusTest, ATriggeredActionClicksTheItemAndErrorsGoToTheDisplay) {
    MessageBoxRecorder recorder;
    TMenuItem* item = Item("Run");
    MainMenu.Items()->Add(item);
    TObject* sender = nullptr;
    item->SetOnClick([&](TObject* s) {
        sender = s;
        // The exception must not leave trigger(); its message is expected in the recorder.
        throw Exception("failed");
    });
    item->Action()->trigger();
    EXPECT_EQ(sender, item);
    EXPECT_EQ(recorder.Errors, std::vector<std::string>{"failed"});
}

}  // namespace
