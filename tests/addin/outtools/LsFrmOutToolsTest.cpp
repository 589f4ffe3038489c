/*
 * Drives the external tool manager and its edit dialog with simulated clicks and keys, then checks
 * the rows, the saved configuration, the add-in's menu and the key bindings. A test writes a
 * configuration, starts the add-in, queues what the coming edit dialogs will do, and opens the
 * manager with a callback that acts while the window is shown. A modal hook runs these callbacks
 * in place of a blocking loop, so the window's work is over when WithManager returns. A dialog
 * step must be queued before the click that needs it. The parameterised suite at the end crosses
 * changes of the file on disk with the ways of using a row.
 */
#include "addin/core/AddinFixture.h"
#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/LsFrmOutTools.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/HotKey.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/XmlText.h"
#include "support/FileSizeLimit.h"
#include "support/ToolProbe.h"

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <deque>
#include <functional>
#include <tuple>

// Failures name a tool by its texts.
void PrintTo(const TExternalTool& tool, std::ostream* out) {
    *out << "{" << tool.Name << ", " << tool.Path << ", " << tool.ShortCut << ", "
         << tool.Parameters << ", " << tool.WorkDir << "}";
}

namespace {

using Manager = TFrmOutTools;
using Texts = std::vector<std::string>;
using Dialog = TFrmModifyOutTools;

// The texts go in unescaped, so a caller writes entities itself: C&amp;D for the name C&D. There
// are no Parameters or WorkDir attributes, and the tests expect a saved tool that has neither to
// look just like this.
std::string Tool(const std::string& name, const std::string& path, const std::string& key) {
    return "<OutTools ToolName=\"" + name + "\" ToolPath=\"" + path + "\" ShortCut=\"" + key +
           "\"/>";
}

// The element of a tool with parameters and folder.
std::string Element(const TExternalTool& tool) {
    // Unlike Tool, this escapes the values and writes all five attributes, empty ones too, so
    // quotes in the parameters are allowed.
    std::string element = "<OutTools";
    // Pointers avoid copying the strings, and every pair deduces to the same type, which looping
    // over a braced list requires.
    for (const auto& [name, value] :
         {std::pair{"ToolName", &tool.Name}, std::pair{"ToolPath", &tool.Path},
          std::pair{"ShortCut", &tool.ShortCut}, std::pair{"Parameters", &tool.Parameters},
          std::pair{"WorkDir", &tool.WorkDir}}) {
        element += std::string(" ") + name + "=\"";
        XmlText::AppendEscaped(element, *value);
        element += "\"";
    }
    return element + "/>";
}

// The longest hotkey, parameters that take two lines of the details, and a
// long folder.
const TExternalTool kLongTool{
    "fpc", "/usr/lib/fpc/3.2.2/ppcx64", "Shift+Ctrl+Alt+F12",
    "-Mdelphi -Fu/usr/lib/fpc/3.2.2/units/x86_64-linux/rtl -Fu/home/user/projects/sdk/units "
    "-FE$PATH($EDNAME)bin -dDEBUG -gl \"$EDNAME\"",
    "/home/user/projects/a-rather-long-folder-name/with/many/levels/of/folders/below/it/src"};

// The texts a row shows for each tool.
std::vector<Texts> RowsOf(const std::vector<TExternalTool>& tools) {
    // The order is that of the list's columns, so the result can be compared directly with Rows,
    // which reads the caption first and then the subitems.
    std::vector<Texts> rows;
    for (const TExternalTool& tool : tools) {
        rows.push_back({tool.Name, tool.Path, tool.ShortCut, tool.Parameters, tool.WorkDir});
    }
    return rows;
}

// Opens the manager from the add-in's menu and drives it, and the edit
// dialogs it shows, as a person would: clicks and keys through the
// application. Modal windows go through the hook and return at once.
class ManagerTest : public AddinFixture {
protected:
    void SetUp() override {
        AddinFixture::SetUp();
        Window.show();
        // The earlier hook is kept for TearDown. This one captures the fixture and must not stay
        // installed after it.
        FPreviousModal = Forms::SetShowModalHook([this](QDialog& dialog) {
            // The manager is only shown, not run in a modal loop. The test's callback takes the
            // user's place, and the call ends when the callback does.
            if (auto* manager = qobject_cast<Manager*>(&dialog)) {
                manager->show();
                if (FOnManager) {
                    FOnManager(*manager);
                }
                // The result is IDCANCEL whatever the callback did. The tests still find their
                // changes saved, so saving does not hang on how the window closes.
                return IDCANCEL;
            }
            auto* edit = qobject_cast<Dialog*>(&dialog);
            // A dialog nobody queued a step for fails the test. Cancelling it lets the test run
            // on, and the check keeps front() from being called on an empty queue.
            if (!edit || FDialogSteps.empty()) {
                ADD_FAILURE() << "unexpected dialog";
                return IDCANCEL;
            }
            // The step is moved out before the pop destroys its slot, and it has left the queue
            // before it runs, so a further dialog would find its own step at the front.
            auto step = std::move(FDialogSteps.front());
            FDialogSteps.pop_front();
            edit->show();
            return step(*edit);
        });
    }
    void TearDown() override {
        // Both hooks go before the base class takes its part down. The file dialog hook set by
        // Fill stays installed after Fill returns, so it is cleared here.
        Forms::SetShowModalHook(FPreviousModal);
        Dialogs::SetOpenDialogHook(nullptr);
        AddinFixture::TearDown();
    }

    TMenuItem* AddinEntry(const char* caption) const {
        // Looks at the top level of the add-in's menu only and gives null when no caption matches.
        // WithManager uses the result directly, so it needs the add-in to have been started.
        for (int i = 0; i < ToolMenu->RootItem()->Count(); ++i) {
            if (ToolMenu->RootItem()->Items(i)->Caption() == caption) {
                return ToolMenu->RootItem()->Items(i);
            }
        }
        return nullptr;
    }

    // Opens the manager through its menu entry; `drive` acts while it is shown.
    void WithManager(std::function<void(Manager&)> drive) {
        // The callback is set just for the time of the trigger, which opens the manager and runs
        // the callback before it returns. Clearing it afterwards drops the references to the
        // test's locals that it captured.
        FOnManager = std::move(drive);
        AddinEntry("外壳工具设置")->Action()->trigger();
        FOnManager = nullptr;
    }
    // The next edit dialog the manager shows runs `step`, which gives its result.
    void ThenDialog(std::function<int(Dialog&)> step) { FDialogSteps.push_back(std::move(step)); }

    // Asked for each time and not kept, since switching between report and icon style can change
    // which view is current.
    static QAbstractItemView* View(Manager& manager) { return manager.ListView1->CurrentView(); }

    static QPoint RowPoint(Manager& manager, int row) {
        QAbstractItemView* view = View(manager);
        // The centre of the first column's cell, in the viewport's coordinates. The row has to be
        // scrolled into sight for a click there to hit it.
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    static void ClickRow(Manager& manager, int row) {
        QTest::mouseClick(View(manager)->viewport(), Qt::LeftButton, {}, RowPoint(manager, row));
    }
    // Right-clicks a row, or the empty space below the rows for -1, and
    // returns the context menu that opened.
    static QMenu* RightClick(Manager& manager, int row) {
        QAbstractItemView* view = View(manager);
        // Five pixels in from the lower left corner. This is empty space only while the rows do
        // not fill the view, so tests that pass -1 keep their lists short.
        const QPoint at =
            row >= 0 ? RowPoint(manager, row) : QPoint(5, view->viewport()->height() - 5);
        // A row selected earlier could still count as the chosen one and bring the row's entries
        // into the menu, so the selection is dropped first.
        if (row < 0) {
            view->clearSelection();
        }
        // Through the window, as the mouse delivers it: Qt makes the context
        // menu event on that path only.
        QTest::mouseClick(manager.windowHandle(), Qt::RightButton, {},
                          view->viewport()->mapTo(&manager, at));
        QMenu* menu = manager.PopupMenu1->Items()->Menu();
        // Null stands both for a menu that does not exist and for one that did not open, so
        // callers assert on the result before using it.
        return menu && menu->isVisible() ? menu : nullptr;
    }
    static Texts VisibleEntries(QMenu* menu) {
        Texts entries;
        for (QAction* action : menu->actions()) {
            // Hidden entries are left out, so a menu that merely hides 删除 compares equal to a list
            // without it. A separator becomes "-".
            if (action->isVisible()) {
                entries.push_back(action->isSeparator() ? "-" : ToAnsi(action->text()));
            }
        }
        return entries;
    }
    // Right-clicks the row and picks the entry with the mouse.
    static void Choose(Manager& manager, int row, TMenuItem* entry) {
        QMenu* menu = RightClick(manager, row);
        // A failed ASSERT leaves only this function, and the calling test goes on. ASSERT also
        // needs a function that returns void.
        ASSERT_NE(menu, nullptr);
        // The click lands where the open menu draws the entry, so the entry must be visible in it.
        // Triggering the action directly would pass even if the entry were hidden.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry->Action()).center());
    }

    static Texts Row(Manager& manager, int row) {
        const TListItem& item = *manager.ListView1->Items(row);
        // The first column is the item's caption and the rest are its subitems, so together they
        // give the five columns from left to right.
        Texts texts{item.Caption()};
        texts.insert(texts.end(), item.SubItems().begin(), item.SubItems().end());
        return texts;
    }
    static std::vector<Texts> Rows(Manager& manager) {
        std::vector<Texts> rows;
        for (int row = 0; row < manager.ListView1->Count(); ++row) {
            rows.push_back(Row(manager, row));
        }
        return rows;
    }
    static void DoubleClickRow(Manager& manager, int row) {
        // A real double click begins with a single one, which selects the row.
        ClickRow(manager, row);
        QTest::mouseDClick(View(manager)->viewport(), Qt::LeftButton, {}, RowPoint(manager, row));
    }

    // Picks `file` with the file dialog, types a name (empty keeps the
    // file's) and presses `key` in the hotkey field, then 确定 with the mouse.
    static int Fill(Dialog& dialog, const std::string& file, const QString& name,
                    std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> key) {
        // An empty file leaves the path alone. Modifying needs this, as the button that picks a
        // file is disabled then.
        if (!file.empty()) {
            // The file name is captured by value because the hook outlives this call. It stays set
            // until the next Fill with a file or until TearDown.
            Dialogs::SetOpenDialogHook([file](TOpenDialog& open) {
                open.SetFileName(file);
                return true;
            });
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        }
        // The name comes after the file, since picking a file supplies a name of its own: /bin/sh
        // gives sh. Selecting everything first makes the typed text replace that name and not add
        // to it.
        if (!name.isEmpty()) {
            dialog.Edit1->setFocus();
            dialog.Edit1->selectAll();
            QTest::keyClicks(dialog.Edit1, name);
        }
        if (key) {
            dialog.HotKey1->setFocus();
            QTest::keyClick(dialog.HotKey1, key->first, key->second);
        }
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
        // When the dialog refuses the input it stays open. A caller that expects this ignores the
        // value and checks isVisible() instead.
        return dialog.result();
    }

    // The tool entries of the add-in's menu: caption, and shortcut after a tab.
    Texts ToolEntries() const {
        Texts tools;
        for (const QString& line : AddinMenuLines()) {
            // The submenu's entries are the lines indented by two spaces. Cutting the indent turns
            // "  Probe\tCtrl+Alt+N" into "Probe\tCtrl+Alt+N", while the fixed entries of the menu
            // are skipped.
            if (line.startsWith(QStringLiteral("  "))) {
                tools.push_back(ToAnsi(line.mid(2)));
            }
        }
        return tools;
    }

    // Presses the key in the focused code editor, as the keyboard delivers it.
    void PressInEditor(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Qt matches shortcuts against the active window, and the manager or a dialog may have
        // been active last.
        QApplication::setActiveWindow(&Window);
        Window.Editor()->setFocus();
        QTest::keyClick(Window.Editor(), key, modifiers);
    }

private:
    Forms::ShowModalHook FPreviousModal;
    std::function<void(Manager&)> FOnManager;
    std::deque<std::function<int(Dialog&)>> FDialogSteps;
};

TEST_F(ManagerTest, OpensAsDesignedWithTheToolsInFileOrder) {
    // Three kinds of element: a complete one, one without path and key, and one whose program does
    // not exist. Missing attributes must show as empty cells, and entities must be decoded, so
    // &quot; appears in the row as a plain quote.
    WriteConfig(Config(Tool("记事本", "/bin/sh", "Ctrl+T") +
                       "<OutTools ToolName=\"B\" Parameters=\"-n &quot;$EDNAME&quot;\"/>" +
                       Tool("C&amp;D", "/no/such/file", "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        EXPECT_EQ(manager.windowTitle(), FromAnsi("外壳工具设置"));
        EXPECT_EQ(manager.size(), QSize(754, 405));
        EXPECT_EQ(manager.ListView1->ViewStyle(), TViewStyle::vsReport);
        QTreeView* table = manager.ListView1->ReportView();
        const QStringList headers{FromAnsi("名称"), FromAnsi("路径位置"), FromAnsi("快捷方式"),
                                  FromAnsi("参数"), FromAnsi("起始目录")};
        ASSERT_EQ(table->model()->columnCount(), headers.size());
        for (int column = 0; column < headers.size(); ++column) {
            EXPECT_EQ(table->model()->headerData(column, Qt::Horizontal), headers[column]);
        }
        EXPECT_EQ(manager.StatusBar1->height(), 19);
        ASSERT_EQ(manager.StatusBar1->PanelCount(), 3);
        // The panel is expected to hold a fixed text, so the check does not depend on the clock.
        EXPECT_EQ(manager.StatusBar1->Panel(1)->text(), FromAnsi("当前时间：2009-8-11  14：55"));
        EXPECT_EQ(manager.StatusBar1->Panel(2)->text(), FromAnsi("外壳程序管理工具"));
        EXPECT_TRUE(manager.N5->Checked());
        EXPECT_FALSE(manager.N6->Checked());

        // An ASSERT here ends only the callback, which is enough to keep the lines below from
        // reading rows that are not there.
        ASSERT_EQ(manager.ListView1->Count(), 3);
        EXPECT_EQ(Row(manager, 0), Texts({"记事本", "/bin/sh", "Ctrl+T", "", ""}));
        EXPECT_EQ(Row(manager, 1), Texts({"B", "", "", "-n \"$EDNAME\"", ""}));
        EXPECT_EQ(Row(manager, 2), Texts({"C&D", "/no/such/file", "", "", ""}));
        // A file that is not there has no icon; the others keep their own.
        EXPECT_GE(manager.ListView1->Items(0)->ImageIndex(), 0);
        EXPECT_EQ(manager.ListView1->Items(2)->ImageIndex(), -1);
    });
}

TEST_F(ManagerTest, ContextMenuOffersDeleteAndModifyOnlyOnARow) {
    WriteConfig(Config(Tool("A", "/bin/sh", "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        const Texts always{"添加", "-", "详细信息", "大图标方式", "查看文件位置"};
        QMenu* menu = RightClick(manager, -1);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(VisibleEntries(menu), always);
        // An open popup would take the next click for itself, so it is closed before the following
        // right click.
        menu->close();

        menu = RightClick(manager, 0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(VisibleEntries(menu),
                  Texts({"添加", "删除", "修改", "-", "详细信息", "大图标方式", "查看文件位置"}));
        menu->close();
    });
}

TEST_F(ManagerTest, AddingTheFirstToolMakesTheSubmenuSavesAndBindsItsKey) {
    // No tools are written first, so the submenu, its entry and the key binding must all come from
    // the add itself.
    ASSERT_TRUE(Start());
    ToolProbe probe;
    ThenDialog([&](Dialog& dialog) {
        return Fill(dialog, probe.Path(), QStringLiteral("Probe"),
                    std::pair{Qt::Key_N, Qt::ControlModifier | Qt::AltModifier});
    });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        ASSERT_EQ(manager.ListView1->Count(), 1);
        EXPECT_EQ(Row(manager, 0), Texts({"Probe", probe.Path(), "Ctrl+Alt+N", "", ""}));
        EXPECT_GE(manager.ListView1->Items(0)->ImageIndex(), 0);
    });
    EXPECT_EQ(ReadConfig(), Config(Tool("Probe", probe.Path(), "Ctrl+Alt+N")));
    ASSERT_NE(ToolMenu->ToolsItem(), nullptr);
    EXPECT_EQ(ToolMenu->ToolsItem()->MenuIndex(), 1);
    EXPECT_EQ(ToolEntries(), Texts({"Probe\tCtrl+Alt+N"}));

    // The key and the menu entry are two ways to start the tool. Waiting for the first report
    // before using the second way keeps the two runs apart.
    PressInEditor(Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    // A probe reports the number of its arguments and then the arguments, so "run 0:" is a start
    // with none.
    EXPECT_EQ(probe.WaitForRun(), "run 0:");
    ToolMenu->ToolsItem()->Items(0)->Action()->trigger();
    EXPECT_EQ(probe.WaitForRun(), "run 0:");
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(ManagerTest, ModifyingChangesElementFileRowMenuEntryAndKey) {
    ToolProbe probe;
    WriteConfig(Config(Tool("Old", probe.Path(), "Ctrl+T")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        EXPECT_FALSE(dialog.Button1->isEnabled());
        EXPECT_EQ(ToAnsi(dialog.Edit1->text()), "Old");
        // A shortcut is a single number, the modifier's flag combined with the key's code.
        EXPECT_EQ(dialog.HotKey1->HotKey(), scCtrl | 'T');
        return Fill(dialog, "", QStringLiteral("New"), std::pair{Qt::Key_F6, Qt::ShiftModifier});
    });
    WithManager([&](Manager& manager) {
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"New", probe.Path(), "Shift+F6", "", ""}));
    });
    EXPECT_EQ(ReadConfig(), Config(Tool("New", probe.Path(), "Shift+F6")));
    EXPECT_EQ(ToolEntries(), Texts({"New\tShift+F6"}));

    // The old key is pressed first. If it still started the tool there would be two reports, and
    // the last wait, which does not block, would find the second one.
    PressInEditor(Qt::Key_T, Qt::ControlModifier);
    PressInEditor(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(probe.WaitForRun(), "run 0:");
    EXPECT_EQ(probe.WaitForRun(std::chrono::milliseconds(0)), "");
}

// X and Y both show F5, which X has. Once X takes F7, F5 starts Y at once.
TEST_F(ManagerTest, ModifyHandsAFreedKeyToTheNextToolThatShowsIt) {
    ToolProbe x("x.sh");
    ToolProbe y("y.sh");
    WriteConfig(Config(Tool("X", x.Path(), "F5") + Tool("Y", y.Path(), "F5")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        return Fill(dialog, "", {}, std::pair{Qt::Key_F7, Qt::NoModifier});
    });
    WithManager([&](Manager& manager) { Choose(manager, 0, manager.N3); });
    EXPECT_EQ(ToolEntries(), Texts({"X\tF7", "Y\tF5"}));
    // The entry of Y showed F5 before the change as well, so the menu text proves nothing about
    // the binding. Only a key press tells who has the key.
    PressInEditor(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(y.WaitForRun(), "run 0:");
    PressInEditor(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(x.WaitForRun(), "run 0:");
}

TEST_F(ManagerTest, CancelChangesNothingAnywhere) {
    const std::string config = Config(Tool("A", "/bin/sh", "Ctrl+T"));
    WriteConfig(config);
    ASSERT_TRUE(Start());
    // Taken before the manager opens, to be compared with the whole menu afterwards.
    const QStringList menu = AddinMenuLines();
    ThenDialog([&](Dialog& dialog) {
        // The name is changed before cancelling, so a dialog that wrote straight into the row or
        // the tool would be caught.
        dialog.Edit1->setText(QStringLiteral("Changed"));
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    ThenDialog([&](Dialog& dialog) {
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    WithManager([&](Manager& manager) {
        // The order matches the queued steps: the first one belongs to the modification, the
        // second to the add.
        Choose(manager, 0, manager.N3);
        Choose(manager, -1, manager.N1);
        EXPECT_EQ(manager.ListView1->Count(), 1);
        EXPECT_EQ(Row(manager, 0), Texts({"A", "/bin/sh", "Ctrl+T", "", ""}));
    });
    EXPECT_EQ(ReadConfig(), config);
    EXPECT_EQ(AddinMenuLines(), menu);
    // The tool in memory is checked apart from the file, since a change that stayed there would
    // reach the file only with a later save.
    EXPECT_EQ(ToolMenu->Tools().Tools()[0].Name, "A");
}

// Tools /a and /b share Ctrl+T, /c has Ctrl+U. Deleting one tool saves at
// once and takes its entry and key away; the others still start their own.
TEST_F(ManagerTest, DeleteSavesAndTheOtherToolsKeepTheirEntriesAndKeys) {
    ToolProbe a("a.sh");
    ToolProbe b("b.sh");
    ToolProbe c("c.sh");
    WriteConfig(Config(Tool("A", a.Path(), "Ctrl+T") + Tool("B", b.Path(), "Ctrl+T") +
                       Tool("C", c.Path(), "Ctrl+U")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        // Deleting the first tool is the telling case. B has to take over Ctrl+T, and B and C both
        // move up one place, so anything still tied to the old positions would start the wrong
        // tool.
        Choose(manager, 0, manager.N2);
        ASSERT_EQ(manager.ListView1->Count(), 2);
        EXPECT_EQ(Row(manager, 0)[0], "B");
    });
    EXPECT_EQ(ReadConfig(), Config(Tool("B", b.Path(), "Ctrl+T") + Tool("C", c.Path(), "Ctrl+U")));
    EXPECT_EQ(ToolEntries(), Texts({"B\tCtrl+T", "C\tCtrl+U"}));

    PressInEditor(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(b.WaitForRun(), "run 0:");
    PressInEditor(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(c.WaitForRun(), "run 0:");
    // Entries are triggered by place, which is now 0 for B and 1 for C. Of the four starts, two by
    // key and two by menu, none may reach A.
    ToolMenu->ToolsItem()->Items(0)->Action()->trigger();
    EXPECT_EQ(b.WaitForRun(), "run 0:");
    ToolMenu->ToolsItem()->Items(1)->Action()->trigger();
    EXPECT_EQ(c.WaitForRun(), "run 0:");
    EXPECT_EQ(a.WaitForRun(std::chrono::milliseconds(0)), "");

    // And after a restart of the host.
    LsToolsMenu::Finalize();
    ASSERT_TRUE(Start());
    EXPECT_EQ(ToolEntries(), Texts({"B\tCtrl+T", "C\tCtrl+U"}));

    WithManager([&](Manager& manager) {
        // Row 1 goes before row 0, so both numbers still mean the same tools when they are used.
        Choose(manager, 1, manager.N2);
        Choose(manager, 0, manager.N2);
    });
    // The file stays, with no tools in it. The submenu disappears, the menu is back to its fixed
    // entries, and neither key is bound any more.
    EXPECT_EQ(ReadConfig(), Config(""));
    EXPECT_EQ(ToolMenu->ToolsItem(), nullptr);
    EXPECT_EQ(AddinMenuLines(), FixedMenu());
    EXPECT_FALSE(Services->Keymap().Binds(scCtrl | 'T'));
    EXPECT_FALSE(Services->Keymap().Binds(scCtrl | 'U'));
}

TEST_F(ManagerTest, AddAfterDeleteShowsTheNewToolsOwnIcon) {
    ToolProbe probe;
    // With a tool that has no icon ahead of one that has, a row's number cannot stand for its
    // image's number.
    WriteConfig(Config(Tool("Missing", "/no/such/file", "") + Tool("Sh", "/bin/sh", "")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) { return Fill(dialog, "/no/such/other", {}, std::nullopt); });
    WithManager([&](Manager& manager) {
        Choose(manager, 1, manager.N2);
        Choose(manager, -1, manager.N1);
        ASSERT_EQ(manager.ListView1->Count(), 2);
        // The new tool takes the row that Sh had, but its program does not exist. Showing the icon
        // of Sh here would mean the image was looked up by an old position.
        EXPECT_EQ(manager.ListView1->Items(1)->ImageIndex(), -1);
        EXPECT_EQ(manager.ListView1->Items(0)->ImageIndex(), -1);
    });
    ThenDialog([&](Dialog& dialog) { return Fill(dialog, "/bin/sh", {}, std::nullopt); });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        ASSERT_EQ(manager.ListView1->Count(), 3);
        const TListItem& added = *manager.ListView1->Items(2);
        EXPECT_EQ(added.Caption(), "sh");
        ASSERT_GE(added.ImageIndex(), 0);
        // An index of zero or more is not enough. It must also lead to a real image in the list.
        EXPECT_FALSE(manager.ImageListSmall.Image(added.ImageIndex()).isNull());
    });
}

TEST_F(ManagerTest, DuplicatePathIsRefusedAndTheDialogStaysOpen) {
    // The stored path differs from the picked one in case and in the blanks around it. " /BIN/sh "
    // and /bin/sh must still count as the same tool.
    WriteConfig(Config(Tool("Sh", " /BIN/sh ", "")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        // The returned result is ignored because the dialog is expected to stay open. Cancel then
        // ends it as a user would.
        Fill(dialog, "/bin/sh", {}, std::nullopt);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        EXPECT_EQ(manager.ListView1->Count(), 1);
    });
    // Exactly one message, so the refusal is not repeated by the manager after the dialog closes.
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    EXPECT_EQ(Recorder.Boxes[0].Text, "添加的外壳工具已经存在");
    EXPECT_EQ(ReadConfig(), Config(Tool("Sh", " /BIN/sh ", "")));
}

TEST_F(ManagerTest, TheDialogNamesWhoHasTheChosenKeyAlready) {
    WriteConfig(Config(Tool("记事本", "/bin/sh", "Ctrl+T") + Tool("B", "/bin/true", "")));
    ASSERT_TRUE(Start());
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Owner;
    } cases[] = {
        {Qt::Key_T, Qt::ControlModifier, "外壳工具“记事本”"},
        {Qt::Key_F, Qt::AltModifier, "菜单“File”"},
        {Qt::Key_Q, Qt::ControlModifier, ""},
    };
    ThenDialog([&](Dialog& dialog) {
        dialog.HotKey1->setFocus();
        for (const auto& c : cases) {
            QTest::keyClick(dialog.HotKey1, c.Key, c.Modifiers);
            // Only the owner's name is looked for, which leaves the wording around it free to
            // change.
            const std::string warning = ToAnsi(dialog.LabelKeyOwner->text());
            // The case without an owner comes after two that have one, so it also shows that an
            // earlier warning is cleared again.
            if (*c.Owner) {
                EXPECT_NE(warning.find(c.Owner), std::string::npos) << warning;
            } else {
                EXPECT_EQ(warning, "");
            }
        }
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    // The tool itself is not its own rival.
    ThenDialog([&](Dialog& dialog) {
        EXPECT_EQ(ToAnsi(dialog.LabelKeyOwner->text()), "");
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        Choose(manager, 0, manager.N3);
    });
}

TEST_F(ManagerTest, OpeningTwiceWithTheIconViewStoredNeverRewritesTheFile) {
    // A save writes True or False here, so the value yes would not survive a rewrite and the
    // comparison of the text would fail.
    const std::string config = "<?xml version=\"1.0\"?>\n<OutToolsCfg ListViewStyleLarge=\"yes\">" +
                               Tool("A", "/bin/sh", "") + "</OutToolsCfg>";
    WriteConfig(config);
    ASSERT_TRUE(Start());
    struct stat before {};
    ::stat(ConfigFile.c_str(), &before);
    // Opening sets the view from the stored value. That must not be taken for a switch by the
    // user, which would save.
    for (int open = 0; open < 2; ++open) {
        WithManager([&](Manager& manager) {
            EXPECT_EQ(manager.ListView1->ViewStyle(), TViewStyle::vsIcon);
            EXPECT_TRUE(manager.N6->Checked());
            EXPECT_FALSE(manager.N5->Checked());
        });
    }
    struct stat after {};
    ::stat(ConfigFile.c_str(), &after);
    EXPECT_EQ(ReadConfig(), config);
    // The same inode shows that no new file was put in place of the old one, not even one with
    // equal content.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ManagerTest, SwitchingTheViewStoresIt) {
    WriteConfig(Config(Tool("A", "/bin/sh", "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N6);
        EXPECT_EQ(manager.ListView1->ViewStyle(), TViewStyle::vsIcon);
        EXPECT_TRUE(manager.N6->Checked());
        EXPECT_FALSE(manager.N5->Checked());
    });
    EXPECT_NE(ReadConfig().find("ListViewStyleLarge=\"True\""), std::string::npos);
    // A new window starts in the view the last one was left in. Switching back from there shows
    // the other value being written too.
    WithManager([&](Manager& manager) {
        EXPECT_EQ(manager.ListView1->ViewStyle(), TViewStyle::vsIcon);
        Choose(manager, -1, manager.N5);
        EXPECT_EQ(manager.ListView1->ViewStyle(), TViewStyle::vsReport);
    });
    EXPECT_NE(ReadConfig().find("ListViewStyleLarge=\"False\""), std::string::npos);
}

TEST_F(ManagerTest, DoubleClickStartsTheToolAndTheFolderEntryOpensItsFolder) {
    ToolProbe probe;
    // The opener's stand-in, first on PATH, reports the folder it was given.
    ToolProbe opener("gio");
    // Copied into a string, since the pointer from getenv may not survive setenv. The old value is
    // put back at the end because the environment belongs to the whole test process.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (opener.Folder() + ":" + path).c_str(), 1);
    WriteConfig(Config(Tool("P", probe.Path(), "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        // This point lies below the only row. Neither a double click there nor the folder entry
        // chosen without a row may start the tool.
        QTest::mouseDClick(View(manager)->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
        Choose(manager, -1, manager.N7);
        EXPECT_EQ(probe.WaitForRun(std::chrono::milliseconds(0)), "");
        DoubleClickRow(manager, 0);
        EXPECT_EQ(probe.WaitForRun(), "run 0:");
        Choose(manager, 0, manager.N7);
        // Two arguments arrive, the word open and the tool's folder with its closing slash.
        EXPECT_EQ(opener.WaitForRun(), "run 2:open " + probe.Folder() + "/");
    });
    ::setenv("PATH", path.c_str(), 1);
}

// Parameters and folder set in the dialog reach the file, the row, and the
// program started from the list and from the menu alike.
TEST_F(ManagerTest, ParametersAndFolderReachTheRowAndEveryStart) {
    ToolProbe probe("p.sh", ToolProbe::TReport::FolderAndEachArgument);
    // The folder's name has a space and Chinese characters. It is UTF-8 on disk but in the ANSI
    // code page in the configuration and the dialog, so the test converts in both directions.
    const std::filesystem::path folder = Folder.Path() / CodePage::AnsiToUtf8("工作 目录");
    std::filesystem::create_directory(folder);
    const std::string folderAnsi = CodePage::Utf8ToAnsi(folder.string());
    WriteConfig(Config(Tool("P", probe.Path(), "")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        dialog.EditParameters->setFocus();
        QTest::keyClicks(dialog.EditParameters, QStringLiteral("a \"b c\" $$"));
        // A Chinese path is pasted, not typed key by key.
        QApplication::clipboard()->setText(FromAnsi(folderAnsi));
        dialog.EditWorkDir->setFocus();
        QTest::keyClick(dialog.EditWorkDir, Qt::Key_V, Qt::ControlModifier);
        // Nothing is left for Fill to enter; it only presses 确定.
        return Fill(dialog, "", {}, std::nullopt);
    });
    // This probe reports its working folder and then one argument on each line. The quotes hold b
    // c together and $$ becomes a single dollar sign, so the three arguments are a, b c and $.
    // canonical() resolves symbolic links, so a temporary folder behind one still compares equal.
    const std::string expected = std::filesystem::canonical(folder).string() + "\na\nb c\n$";
    WithManager([&](Manager& manager) {
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"P", probe.Path(), "", "a \"b c\" $$", folderAnsi}));
        DoubleClickRow(manager, 0);
        EXPECT_EQ(probe.WaitForRun(), expected);
    });
    // The file keeps the parameters as typed, with $$ still double. They are expanded only when
    // the tool starts.
    EXPECT_EQ(ReadConfig(),
              Config("<OutTools ToolName=\"P\" ToolPath=\"" + probe.Path() +
                     "\" ShortCut=\"\" Parameters=\"a &quot;b c&quot; $$\" WorkDir=\"" +
                     folderAnsi + "\"/>"));
    // The window is closed by now, so this start depends on the menu having followed the change.
    ToolMenu->ToolsItem()->Items(0)->Click();
    EXPECT_EQ(probe.WaitForRun(), expected);
}

TEST_F(ManagerTest, FailedSaveIsReportedAndLeavesTheFileAsItWas) {
    ToolProbe probe;
    const std::string config = Config(Tool("A", probe.Path(), "Ctrl+T"));
    WriteConfig(config);
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        return Fill(dialog, "", QStringLiteral("B"), std::pair{Qt::Key_U, Qt::ControlModifier});
    });
    WithManager([&](Manager& manager) {
        // A full disk, also for root: the file cannot grow past a few bytes.
        const FileSizeLimit full(16);
        // The limit lasts until the callback ends, so the checks after it run without it.
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"A", probe.Path(), "Ctrl+T", "", ""}));
    });
    // The configuration is longer than the 16 bytes allowed, so the write cannot complete. Finding
    // the old text whole means the save did not empty or overwrite the file before it failed.
    EXPECT_EQ(ReadConfig(), config);
    EXPECT_EQ(ToolEntries(), Texts({"A\tCtrl+T"}));
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("OutToolsCfg.cfg"), std::string::npos);
    // The binding did not follow the failed save.
    EXPECT_TRUE(Services->Keymap().Binds(scCtrl | 'T'));
}

// In the IDE the keymap sees a key before the menus: a tool bound to a menu
// bar mnemonic starts, and the menu stays shut.
TEST_F(ManagerTest, ToolKeysComeBeforeTheHostMenusKeys) {
    ToolProbe probe;
    WriteConfig(Config(Tool("P", probe.Path(), "Alt+F")));
    ASSERT_TRUE(Start());
    PressInEditor(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(probe.WaitForRun(), "run 0:");
    // A menu opened by its mnemonic would leave its action active in the menu bar.
    EXPECT_EQ(Window.menuBar()->activeAction(), nullptr);
}

// Both views of a few tools, one of them gone, with the details of one with
// long parameters and folder, for a person to look at.
TEST_F(ManagerTest, ScreenshotsOfBothViews) {
    WriteConfig(Config(Tool("alpha", "/bin/sh", "Ctrl+T") +
                       Tool("伽马射线暴", "/no/such/tool", "") +
                       Tool("a tool with a name of forty characters", "/usr/bin/env", "F5") +
                       "<OutTools ToolName=\"grep\" ToolPath=\"/usr/bin/grep\" "
                       "Parameters=\"-n $CURTOKEN &quot;$EDNAME&quot;\"/>" +
                       Element(kLongTool)));
    ASSERT_TRUE(Start());
    // The build's name goes into the picture names, so that the two builds do not overwrite each
    // other's screenshots.
    const std::string build = BuildProfile::kIdeVersion == IdeVersion::D2007 ? "2007" : "7";
    WithManager([&](Manager& manager) {
        // Row 4 is the fifth tool, the long one, whose parameters and folder then fill the
        // details.
        ClickRow(manager, 4);
        // Gives pending layout and paint events their turn before the window is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(manager.grab().save(QString::fromStdString("LsFrmOutTools_" + build + ".png")));
        Choose(manager, -1, manager.N6);
        QApplication::processEvents();
        EXPECT_TRUE(
            manager.grab().save(QString::fromStdString("LsFrmOutTools_icons_" + build + ".png")));
    });
}

// With more rows than the list shows, at the designed size: every column
// ends inside the table beside the vertical scroll bar, no caption is cut,
// and the details under the list show the selected tool's whole parameters
// and folder without overlapping the list or the status bar.
TEST_F(ManagerTest, ColumnsAndDetailsFitTheDesignedSize) {
    const TExternalTool& tool = kLongTool;
    std::string tools;
    // Adding a path twice is refused in the dialog, but the same path loads from the file any
    // number of times.
    for (int i = 0; i < 40; ++i) {
        tools += Element(tool);
    }
    WriteConfig(Config(tools));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        QApplication::processEvents();
        EXPECT_EQ(manager.size(), QSize(754, 405));
        QTreeView* table = manager.ListView1->ReportView();
        const QHeaderView* header = table->header();
        EXPECT_TRUE(table->verticalScrollBar()->isVisible());
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        const int last = header->count() - 1;
        // The right edge of the last column is its position plus its width. The viewport's width
        // already leaves out the vertical scroll bar.
        EXPECT_LE(header->sectionPosition(last) + header->sectionSize(last),
                  table->viewport()->width());
        for (int column = 0; column <= last; ++column) {
            // The size hint is the width the header needs for its caption.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        }
        // The longest hotkey text shows whole.
        EXPECT_GE(table->columnWidth(2), View(manager)->sizeHintForColumn(2));

        const QRect list = manager.ListView1->geometry();
        const QRect details = manager.PanelDetails->geometry();
        const QRect status = manager.StatusBar1->geometry();
        EXPECT_TRUE(manager.rect().contains(list.united(details).united(status)));
        // QRect::bottom() is the last row of pixels inside. A list from 0 with height 300 ends at
        // 299, so details starting at 300 touch it without overlapping, and the strict comparison
        // holds.
        EXPECT_LT(list.bottom(), details.top());
        EXPECT_LT(details.bottom(), status.top());
        for (const QLabel* label : {manager.LabelParameters, manager.LabelWorkDir}) {
            EXPECT_GE(label->width(), label->sizeHint().width());
        }

        // Before a row is chosen the details are empty.
        EXPECT_TRUE(manager.MemoParameters->toPlainText().isEmpty());
        EXPECT_TRUE(manager.MemoWorkDir->toPlainText().isEmpty());
        ClickRow(manager, 0);
        QApplication::processEvents();
        for (const auto& [memo, text] : {std::pair{manager.MemoParameters, tool.Parameters},
                                         std::pair{manager.MemoWorkDir, tool.WorkDir}}) {
            EXPECT_EQ(ToAnsi(memo->toPlainText()), text);
            EXPECT_TRUE(memo->isReadOnly());
            // A scroll range of zero means that all lines of the text are in sight at once.
            EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0) << text;
        }
    });
}

// Qt shows a tooltip once the mouse has rested for the style's delay; here
// the delay is none, so moving the mouse onto a row shows its tooltip at
// the next turn of the event loop.
class NoToolTipDelay : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // Both delays are needed. Soon after one tooltip Qt uses a short wait of its own for the
        // next one, until the second delay has run out.
        if (hint == SH_ToolTip_WakeUpDelay || hint == SH_ToolTip_FallAsleepDelay) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The text of each tooltip as it shows; the offscreen platform hides a
// tooltip again at once, as it activates every window it shows.
class ToolTipSpy : public QObject {
public:
    // A filter on the application sees the events of its other objects too, so the tooltip's label
    // need not be looked up before it exists.
    ToolTipSpy() { qApp->installEventFilter(this); }
    ~ToolTipSpy() override { qApp->removeEventFilter(this); }

    // In the order shown, and in the ANSI code page like the texts they are compared with.
    std::vector<std::string> Shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt gives its tooltip label this object name. The label is a private class derived from
        // QLabel, which is why the cast below works.
        if (event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("qtooltip_label")) {
            // The tooltip's text is read as markup and turned into what a person would see, with
            // line breaks and entities resolved.
            QTextDocument shown;
            shown.setHtml(static_cast<QLabel*>(watched)->text());
            Shown.push_back(ToAnsi(shown.toPlainText()));
        }
        // The spy only watches; the event goes on to the label.
        return false;
    }
};

TEST_F(ManagerTest, ARowsTooltipShowsItsWholePathParametersAndFolder) {
    // The two spaces in the parameters are there to be kept, as markup would normally fold them
    // into one.
    const TExternalTool grep{"grep", "/usr/bin/grep", "", "-n \"$EDNAME\"  $CURTOKEN",
                             "$PATH($EDNAME)"};
    WriteConfig(Config(Tool("sh", "/bin/sh", "F5") + Element(grep)));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        QWidget* table = View(manager)->viewport();
        NoToolTipDelay style;
        // Qt asks the widget under the mouse for the delay, so the style goes on the viewport.
        // setStyle does not take ownership, so the widget must let go of the style before this
        // callback ends.
        table->setStyle(&style);
        ToolTipSpy tips;
        // Empty parameters and an empty folder get no line, so the first tool shows its path
        // alone.
        const std::vector<std::string> expected = {
            "路径位置：/bin/sh",
            "路径位置：" + grep.Path + "\n参数：" + grep.Parameters + "\n起始目录：" + grep.WorkDir,
        };
        for (std::size_t row = 0; row < expected.size(); ++row) {
            // Qt shows tooltips in the active window only, and the tooltip of the row before may
            // have become the active one.
            QApplication::setActiveWindow(&manager);
            QTest::mouseMove(manager.windowHandle(),
                             table->mapTo(&manager, RowPoint(manager, static_cast<int>(row))));
            // Stops as soon as this row's tooltip has come: for row 0 once one was shown, for row
            // 1 once there are two. After ten turns it gives up, and the comparison below fails.
            for (int turn = 0; turn < 10 && tips.Shown.size() <= row; ++turn) {
                QApplication::processEvents();
            }
        }
        EXPECT_EQ(tips.Shown, expected);
        table->setStyle(nullptr);
    });
}

// Only a read of the file behind the window's back can leave it a row with
// no tool; using that row says so and does nothing else.
TEST_F(ManagerTest, ARowWithoutAToolAnyMoreOnlySaysSo) {
    ToolProbe probe;
    WriteConfig(Config(Tool("A", probe.Path(), "") + Tool("B", probe.Path(), "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        WriteConfig(Config(Tool("A", probe.Path(), "")));
        // The configuration now holds A alone, but the window was not told and still lists two
        // rows, so row 1 has no tool behind it.
        ToolMenu->Tools().Load();
        const std::string config = ReadConfig();
        DoubleClickRow(manager, 1);
        for (TMenuItem* entry : {manager.N2, manager.N3, manager.N7}) {
            Choose(manager, 1, entry);
        }
        // One message for the double click and one for each of the three menu entries.
        ASSERT_EQ(Recorder.Boxes.size(), 4u);
        for (const RecordedBox& box : Recorder.Boxes) {
            EXPECT_EQ(box.Text, "所选的外壳工具已不存在");
            EXPECT_EQ(box.Caption, "消息");
            EXPECT_EQ(box.Type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
        EXPECT_EQ(probe.WaitForRun(std::chrono::milliseconds(0)), "");
        EXPECT_EQ(ReadConfig(), config);
        EXPECT_TRUE(Recorder.Errors.empty());
    });
}

// Declared ahead because the case holds a function that takes the fixture, while the fixture needs
// the case as its parameter type.
class DiskChangeTest;

struct DiskChangeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    std::function<void(DiskChangeTest&)> Change;
    // The tools in the file after the change, by letter (DiskChangeTest::Named).
    const char* After;
};

// googletest finds this by the argument's type, so it has to be in the same namespace as the
// struct. Without it a failure would print the raw bytes.
void PrintTo(const DiskChangeCase& c, std::ostream* out) {
    *out << c.Name;
}

// Tools A and B on one program, told apart by their parameters, in a file
// that changes on disk before the manager opens or while it is open.
class DiskChangeTest : public ManagerTest,
                       public testing::WithParamInterface<std::tuple<DiskChangeCase, bool>> {
public:
    // A, B and C, and b: B with another key.
    TExternalTool Named(char letter) const {
        // All the letters share one program, so the parameters tell who ran: B reports "run 1:b".
        // The tool for b has the name and parameters of B and differs by its key F6.
        const std::string program = Probe.Path();
        switch (letter) {
            case 'A':
                return {"A", program, "", "a"};
            case 'B':
                return {"B", program, "", "b"};
            case 'b':
                return {"B", program, "F6", "b"};
            // Every letter other than A, B and b gives C.
            default:
                return {"C", program, "", "c"};
        }
    }
    // The order of the letters is the order in the file: "Ab" is A followed by B with the key F6.
    std::vector<TExternalTool> List(const std::string& letters) const {
        std::vector<TExternalTool> tools;
        for (const char letter : letters) {
            tools.push_back(Named(letter));
        }
        return tools;
    }

    // Another host's configuration of the file, loaded now.
    void OtherHost(const TToolChange& change) const {
        // A second configuration object on the same file reads it, changes it and saves, so the
        // add-in's own copy in memory knows nothing of it.
        TToolsConfig other(ConfigFile);
        other.Load();
        other.Apply(change);
    }
    // A text editor writes the same tools in place, in a form of its own.
    void RewriteInPlace() const {
        // The text differs from what Config gives, but the tools are the same, so a changed file
        // need not mean changed tools.
        WriteConfig("<?xml version=\"1.0\"?>\n<OutToolsCfg ListViewStyleLarge=\"False\">" +
                    Element(Named('A')) + Element(Named('B')) + "</OutToolsCfg>");
    }
    void Touch() const {
        const auto time = std::filesystem::last_write_time(ConfigFile);
        // Only the time moves. Two seconds show even where the file system keeps times coarsely.
        std::filesystem::last_write_time(ConfigFile, time + std::chrono::seconds(2));
    }

protected:
    std::vector<TExternalTool> ToolsInFile() const {
        // A fresh object, so the result comes from the disk and not from what the add-in has in
        // memory.
        TToolsConfig reread(ConfigFile);
        reread.Load();
        return reread.Tools();
    }

    ToolProbe Probe;
};

// The values are printed as numbers in the trace of a failure: 0 for a double click, 1 for Modify
// and 2 for Delete.
enum class TRowAction { DoubleClick, Modify, Delete };

TEST_P(DiskChangeTest, EachRowIsItsToolAndActsOnIt) {
    const auto& [c, whileOpen] = GetParam();
    const std::vector<TExternalTool> after = List(c.After);
    // Open before the change, the window shows the tools it opened with
    // until a change of its own reads the file again.
    const std::vector<TExternalTool> shown = whileOpen ? List("AB") : after;
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        for (const TRowAction action :
             {TRowAction::DoubleClick, TRowAction::Modify, TRowAction::Delete}) {
            SCOPED_TRACE("row " + std::to_string(row) + ", action " +
                         std::to_string(static_cast<int>(action)));
            // Every round begins with the same two tools and a newly started add-in. The recorder
            // lives as long as the whole test, so errors of the round before must be dropped.
            Recorder.Errors.clear();
            WriteConfig(Config(Element(Named('A')) + Element(Named('B'))));
            ASSERT_TRUE(Start());
            // The host's menu bar follows the restarted add-in first; a popup
            // opened meanwhile would close.
            QApplication::processEvents();
            // The add-in has already loaded A and B at this point, so showing the changed tools
            // requires that opening the manager reads the file again.
            if (!whileOpen) {
                c.Change(*this);
            }
            // Queued even where the tool will be gone. A window opened before the change still has
            // the row and shows the dialog, and only the save finds that the tool no longer
            // exists.
            if (action == TRowAction::Modify) {
                ThenDialog([](Dialog& dialog) {
                    return Fill(dialog, "", QStringLiteral("Renamed"), std::nullopt);
                });
            }
            WithManager([&](Manager& manager) {
                if (whileOpen) {
                    c.Change(*this);
                }
                EXPECT_EQ(Rows(manager), RowsOf(shown));
                switch (action) {
                    case TRowAction::DoubleClick:
                        DoubleClickRow(manager, row);
                        EXPECT_EQ(Probe.WaitForRun(), "run 1:" + shown[row].Parameters);
                        break;
                    case TRowAction::Modify:
                        Choose(manager, row, manager.N3);
                        break;
                    case TRowAction::Delete:
                        Choose(manager, row, manager.N2);
                        break;
                }
                // Whether the action succeeded or not, the rows must end up showing the tools the
                // add-in has in memory.
                EXPECT_EQ(Rows(manager), RowsOf(ToolMenu->Tools().Tools()));
            });
            // The row's tool wherever the file has it now; one changed or
            // removed meanwhile is no longer the row's.
            std::vector<TExternalTool> expected = after;
            // Say another host removed A while the window was open: shown is A, B and after is B.
            // Row 1 is found at place 0 and gets changed there, while row 0 is not found. With
            // "Ab", row 1 is the B without a key, which does not equal the B with F6, so it is not
            // found either.
            const auto place = std::find(expected.begin(), expected.end(), shown[row]);
            // This happens only with the window open. If the change came first, shown and after
            // are the same list and each row is found.
            const bool gone = place == expected.end();
            if (action == TRowAction::Modify && !gone) {
                place->Name = "Renamed";
            } else if (action == TRowAction::Delete && !gone) {
                expected.erase(place);
            }
            EXPECT_EQ(ToolsInFile(), expected);
            // A start reads nothing, so a window open before the change still
            // has the tools it opened with.
            EXPECT_EQ(ToolMenu->Tools().Tools(),
                      action == TRowAction::DoubleClick ? shown : expected);
            // Modifying a tool that is gone is reported once, as the new texts have no place to
            // go. Deleting one that is gone is silent, since the file already lacks it.
            EXPECT_EQ(Recorder.Errors.size(), action == TRowAction::Modify && gone ? 1u : 0u);
            // Ends this round's add-in, so the next round starts it again from the file.
            LsToolsMenu::Finalize();
        }
    }
}

// Six changes, each before opening and while open, make twelve tests. Each test runs three actions
// for every row shown: the added tool seen from the start gives nine rounds, a file left with one
// tool gives three.
INSTANTIATE_TEST_SUITE_P(
    OnDisk, DiskChangeTest,
    testing::Combine(
        testing::Values(
            DiskChangeCase{
                "AnotherHostAddsATool",
                [](DiskChangeTest& test) { test.OtherHost(TToolChange::Add(test.Named('C'))); },
                "ABC"},
            DiskChangeCase{"AnotherHostRemovesTheFirst",
                           [](DiskChangeTest& test) { test.OtherHost(TToolChange::Delete(0)); },
                           "B"},
            DiskChangeCase{"AnotherHostRemovesTheSecond",
                           [](DiskChangeTest& test) { test.OtherHost(TToolChange::Delete(1)); },
                           "A"},
            DiskChangeCase{"AnotherHostChangesTheSecondsKey",
                           [](DiskChangeTest& test) {
                               // Places count from zero, so this gives the second tool the key F6
                               // and keeps its name and parameters.
                               test.OtherHost(TToolChange::Modify(1, test.Named('b')));
                           },
                           "Ab"},
            DiskChangeCase{"AnEditorRewritesItInPlace",
                           [](DiskChangeTest& test) { test.RewriteInPlace(); }, "AB"},
            DiskChangeCase{"OnlyItsTimeChanges", [](DiskChangeTest& test) { test.Touch(); }, "AB"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<DiskChangeCase, bool>>& info) {
        // Joins the change and the moment, as in OnlyItsTimeChangesWhileOpen. The names must be
        // unique within the suite.
        return std::string(std::get<0>(info.param).Name) +
               (std::get<1>(info.param) ? "WhileOpen" : "BeforeOpening");
    });

}  // namespace
