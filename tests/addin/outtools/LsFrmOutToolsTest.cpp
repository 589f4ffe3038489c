#include "addin/core/AddinFixture.h"
#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/LsFrmOutTools.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/HotKey.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StatusBar.h"
#include "support/FileSizeLimit.h"
#include "support/ToolProbe.h"

#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <deque>
#include <functional>

namespace {

using Manager = TFrmOutTools;
using Texts = std::vector<std::string>;
using Dialog = TFrmModifyOutTools;

std::string Tool(const std::string& name, const std::string& path, const std::string& key) {
    return "<OutTools ToolName=\"" + name + "\" ToolPath=\"" + path + "\" ShortCut=\"" + key +
           "\"/>";
}

// Opens the manager from the add-in's menu and drives it, and the edit
// dialogs it shows, as a person would: clicks and keys through the
// application. Modal windows go through the hook and return at once.
class ManagerTest : public AddinFixture {
protected:
    void SetUp() override {
        AddinFixture::SetUp();
        Window.show();
        FPreviousModal = Forms::SetShowModalHook([this](QDialog& dialog) {
            if (auto* manager = qobject_cast<Manager*>(&dialog)) {
                manager->show();
                if (FOnManager) {
                    FOnManager(*manager);
                }
                return IDCANCEL;
            }
            auto* edit = qobject_cast<Dialog*>(&dialog);
            if (!edit || FDialogSteps.empty()) {
                ADD_FAILURE() << "unexpected dialog";
                return IDCANCEL;
            }
            auto step = std::move(FDialogSteps.front());
            FDialogSteps.pop_front();
            edit->show();
            return step(*edit);
        });
    }
    void TearDown() override {
        Forms::SetShowModalHook(FPreviousModal);
        Dialogs::SetOpenDialogHook(nullptr);
        AddinFixture::TearDown();
    }

    TMenuItem* AddinEntry(const char* caption) const {
        for (int i = 0; i < ToolMenu->RootItem()->Count(); ++i) {
            if (ToolMenu->RootItem()->Items(i)->Caption() == caption) {
                return ToolMenu->RootItem()->Items(i);
            }
        }
        return nullptr;
    }

    // Opens the manager through its menu entry; `drive` acts while it is shown.
    void WithManager(std::function<void(Manager&)> drive) {
        FOnManager = std::move(drive);
        AddinEntry("外壳工具设置")->Action()->trigger();
        FOnManager = nullptr;
    }
    // The next edit dialog the manager shows runs `step`, which gives its result.
    void ThenDialog(std::function<int(Dialog&)> step) { FDialogSteps.push_back(std::move(step)); }

    static QAbstractItemView* View(Manager& manager) { return manager.ListView1->CurrentView(); }

    static QPoint RowPoint(Manager& manager, int row) {
        QAbstractItemView* view = View(manager);
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    static void ClickRow(Manager& manager, int row) {
        QTest::mouseClick(View(manager)->viewport(), Qt::LeftButton, {}, RowPoint(manager, row));
    }
    // Right-clicks a row, or the empty space below the rows for -1, and
    // returns the context menu that opened.
    static QMenu* RightClick(Manager& manager, int row) {
        QAbstractItemView* view = View(manager);
        const QPoint at =
            row >= 0 ? RowPoint(manager, row) : QPoint(5, view->viewport()->height() - 5);
        if (row < 0) {
            view->clearSelection();
        }
        // Through the window, as the mouse delivers it: Qt makes the context
        // menu event on that path only.
        QTest::mouseClick(manager.windowHandle(), Qt::RightButton, {},
                          view->viewport()->mapTo(&manager, at));
        QMenu* menu = manager.PopupMenu1->Items()->Menu();
        return menu && menu->isVisible() ? menu : nullptr;
    }
    static Texts VisibleEntries(QMenu* menu) {
        Texts entries;
        for (QAction* action : menu->actions()) {
            if (action->isVisible()) {
                entries.push_back(action->isSeparator() ? "-" : ToAnsi(action->text()));
            }
        }
        return entries;
    }
    // Right-clicks the row and picks the entry with the mouse.
    static void Choose(Manager& manager, int row, TMenuItem* entry) {
        QMenu* menu = RightClick(manager, row);
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry->Action()).center());
    }

    static Texts Row(Manager& manager, int row) {
        const TListItem& item = *manager.ListView1->Items(row);
        Texts texts{item.Caption()};
        texts.insert(texts.end(), item.SubItems().begin(), item.SubItems().end());
        return texts;
    }

    // Picks `file` with the file dialog, types a name (empty keeps the
    // file's) and presses `key` in the hotkey field, then 确定 with the mouse.
    static int Fill(Dialog& dialog, const std::string& file, const QString& name,
                    std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> key) {
        if (!file.empty()) {
            Dialogs::SetOpenDialogHook([file](TOpenDialog& open) {
                open.SetFileName(file);
                return true;
            });
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        }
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
        return dialog.result();
    }

    // The tool entries of the add-in's menu: caption, and shortcut after a tab.
    Texts ToolEntries() const {
        Texts tools;
        for (const QString& line : AddinMenuLines()) {
            if (line.startsWith(QStringLiteral("  "))) {
                tools.push_back(ToAnsi(line.mid(2)));
            }
        }
        return tools;
    }

    // Presses the key in the focused code editor, as the keyboard delivers it.
    void PressInEditor(Qt::Key key, Qt::KeyboardModifiers modifiers) {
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
                                  FromAnsi("参数")};
        const int widths[] = {150, 500, 100, 200};
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(table->model()->headerData(column, Qt::Horizontal), headers[column]);
            EXPECT_EQ(table->columnWidth(column), widths[column]);
        }
        EXPECT_EQ(manager.StatusBar1->height(), 19);
        ASSERT_EQ(manager.StatusBar1->PanelCount(), 3);
        EXPECT_EQ(manager.StatusBar1->Panel(1)->text(), FromAnsi("当前时间：2009-8-11  14：55"));
        EXPECT_EQ(manager.StatusBar1->Panel(2)->text(), FromAnsi("外壳程序管理工具"));
        EXPECT_TRUE(manager.N5->Checked());
        EXPECT_FALSE(manager.N6->Checked());

        ASSERT_EQ(manager.ListView1->Count(), 3);
        EXPECT_EQ(Row(manager, 0), Texts({"记事本", "/bin/sh", "Ctrl+T", ""}));
        EXPECT_EQ(Row(manager, 1), Texts({"B", "", "", "-n \"$EDNAME\""}));
        EXPECT_EQ(Row(manager, 2), Texts({"C&D", "/no/such/file", "", ""}));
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
        menu->close();

        menu = RightClick(manager, 0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(VisibleEntries(menu),
                  Texts({"添加", "删除", "修改", "-", "详细信息", "大图标方式", "查看文件位置"}));
        menu->close();
    });
}

TEST_F(ManagerTest, AddingTheFirstToolMakesTheSubmenuSavesAndBindsItsKey) {
    ASSERT_TRUE(Start());
    ToolProbe probe;
    ThenDialog([&](Dialog& dialog) {
        return Fill(dialog, probe.Path(), QStringLiteral("Probe"),
                    std::pair{Qt::Key_N, Qt::ControlModifier | Qt::AltModifier});
    });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        ASSERT_EQ(manager.ListView1->Count(), 1);
        EXPECT_EQ(Row(manager, 0), Texts({"Probe", probe.Path(), "Ctrl+Alt+N", ""}));
        EXPECT_GE(manager.ListView1->Items(0)->ImageIndex(), 0);
    });
    EXPECT_EQ(ReadConfig(), Config(Tool("Probe", probe.Path(), "Ctrl+Alt+N")));
    ASSERT_NE(ToolMenu->ToolsItem(), nullptr);
    EXPECT_EQ(ToolMenu->ToolsItem()->MenuIndex(), 1);
    EXPECT_EQ(ToolEntries(), Texts({"Probe\tCtrl+Alt+N"}));

    PressInEditor(Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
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
        EXPECT_EQ(dialog.HotKey1->HotKey(), scCtrl | 'T');
        return Fill(dialog, "", QStringLiteral("New"), std::pair{Qt::Key_F6, Qt::ShiftModifier});
    });
    WithManager([&](Manager& manager) {
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"New", probe.Path(), "Shift+F6", ""}));
    });
    EXPECT_EQ(ReadConfig(), Config(Tool("New", probe.Path(), "Shift+F6")));
    EXPECT_EQ(ToolEntries(), Texts({"New\tShift+F6"}));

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
    PressInEditor(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(y.WaitForRun(), "run 0:");
    PressInEditor(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(x.WaitForRun(), "run 0:");
}

TEST_F(ManagerTest, CancelChangesNothingAnywhere) {
    const std::string config = Config(Tool("A", "/bin/sh", "Ctrl+T"));
    WriteConfig(config);
    ASSERT_TRUE(Start());
    const QStringList menu = AddinMenuLines();
    ThenDialog([&](Dialog& dialog) {
        dialog.Edit1->setText(QStringLiteral("Changed"));
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    ThenDialog([&](Dialog& dialog) {
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    WithManager([&](Manager& manager) {
        Choose(manager, 0, manager.N3);
        Choose(manager, -1, manager.N1);
        EXPECT_EQ(manager.ListView1->Count(), 1);
        EXPECT_EQ(Row(manager, 0), Texts({"A", "/bin/sh", "Ctrl+T", ""}));
    });
    EXPECT_EQ(ReadConfig(), config);
    EXPECT_EQ(AddinMenuLines(), menu);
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
        Choose(manager, 1, manager.N2);
        Choose(manager, 0, manager.N2);
    });
    EXPECT_EQ(ReadConfig(), Config(""));
    EXPECT_EQ(ToolMenu->ToolsItem(), nullptr);
    EXPECT_EQ(AddinMenuLines(), FixedMenu());
    EXPECT_FALSE(Services->Keymap().Binds(scCtrl | 'T'));
    EXPECT_FALSE(Services->Keymap().Binds(scCtrl | 'U'));
}

TEST_F(ManagerTest, AddAfterDeleteShowsTheNewToolsOwnIcon) {
    ToolProbe probe;
    WriteConfig(Config(Tool("Missing", "/no/such/file", "") + Tool("Sh", "/bin/sh", "")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) { return Fill(dialog, "/no/such/other", {}, std::nullopt); });
    WithManager([&](Manager& manager) {
        Choose(manager, 1, manager.N2);
        Choose(manager, -1, manager.N1);
        ASSERT_EQ(manager.ListView1->Count(), 2);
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
        EXPECT_FALSE(manager.ImageListSmall.Image(added.ImageIndex()).isNull());
    });
}

TEST_F(ManagerTest, DuplicatePathIsRefusedAndTheDialogStaysOpen) {
    WriteConfig(Config(Tool("Sh", " /BIN/sh ", "")));
    ASSERT_TRUE(Start());
    ThenDialog([&](Dialog& dialog) {
        Fill(dialog, "/bin/sh", {}, std::nullopt);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
        return dialog.result();
    });
    WithManager([&](Manager& manager) {
        Choose(manager, -1, manager.N1);
        EXPECT_EQ(manager.ListView1->Count(), 1);
    });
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
            const std::string warning = ToAnsi(dialog.LabelKeyOwner->text());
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
    const std::string config = "<?xml version=\"1.0\"?>\n<OutToolsCfg ListViewStyleLarge=\"yes\">" +
                               Tool("A", "/bin/sh", "") + "</OutToolsCfg>";
    WriteConfig(config);
    ASSERT_TRUE(Start());
    struct stat before {};
    ::stat(ConfigFile.c_str(), &before);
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
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (opener.Folder() + ":" + path).c_str(), 1);
    WriteConfig(Config(Tool("P", probe.Path(), "")));
    ASSERT_TRUE(Start());
    WithManager([&](Manager& manager) {
        QTest::mouseDClick(View(manager)->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
        Choose(manager, -1, manager.N7);
        EXPECT_EQ(probe.WaitForRun(std::chrono::milliseconds(0)), "");
        ClickRow(manager, 0);
        QTest::mouseDClick(View(manager)->viewport(), Qt::LeftButton, {}, RowPoint(manager, 0));
        EXPECT_EQ(probe.WaitForRun(), "run 0:");
        Choose(manager, 0, manager.N7);
        EXPECT_EQ(opener.WaitForRun(), "run 2:open " + probe.Folder() + "/");
    });
    ::setenv("PATH", path.c_str(), 1);
}

// Parameters and folder set in the dialog reach the file, the row, and the
// program started from the list and from the menu alike.
TEST_F(ManagerTest, ParametersAndFolderReachTheRowAndEveryStart) {
    ToolProbe probe("p.sh", ToolProbe::TReport::FolderAndEachArgument);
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
        return Fill(dialog, "", {}, std::nullopt);
    });
    const std::string expected = std::filesystem::canonical(folder).string() + "\na\nb c\n$";
    WithManager([&](Manager& manager) {
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"P", probe.Path(), "", "a \"b c\" $$"}));
        ClickRow(manager, 0);
        QTest::mouseDClick(View(manager)->viewport(), Qt::LeftButton, {}, RowPoint(manager, 0));
        EXPECT_EQ(probe.WaitForRun(), expected);
    });
    EXPECT_EQ(ReadConfig(),
              Config("<OutTools ToolName=\"P\" ToolPath=\"" + probe.Path() +
                     "\" ShortCut=\"\" Parameters=\"a &quot;b c&quot; $$\" WorkDir=\"" +
                     folderAnsi + "\"/>"));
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
        Choose(manager, 0, manager.N3);
        EXPECT_EQ(Row(manager, 0), Texts({"A", probe.Path(), "Ctrl+T", ""}));
    });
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
    EXPECT_EQ(Window.menuBar()->activeAction(), nullptr);
}

// Both views of a few tools, one of them gone, for a person to look at.
TEST_F(ManagerTest, ScreenshotsOfBothViews) {
    WriteConfig(Config(Tool("alpha", "/bin/sh", "Ctrl+T") +
                       Tool("伽马射线暴", "/no/such/tool", "") +
                       Tool("a tool with a name of forty characters", "/usr/bin/env", "F5") +
                       "<OutTools ToolName=\"grep\" ToolPath=\"/usr/bin/grep\" "
                       "Parameters=\"-n $CURTOKEN &quot;$EDNAME&quot;\"/>"));
    ASSERT_TRUE(Start());
    const std::string build = BuildProfile::kIdeVersion == IdeVersion::D2007 ? "2007" : "7";
    WithManager([&](Manager& manager) {
        QApplication::processEvents();
        EXPECT_TRUE(manager.grab().save(QString::fromStdString("LsFrmOutTools_" + build + ".png")));
        Choose(manager, -1, manager.N6);
        QApplication::processEvents();
        EXPECT_TRUE(
            manager.grab().save(QString::fromStdString("LsFrmOutTools_icons_" + build + ".png")));
    });
}

}  // namespace
