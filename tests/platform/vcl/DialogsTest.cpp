// The file dialogs, answered by their hooks or shown as Qt's dialog through
// Forms::ShowModal and driven there; and the plain message box.

#include "platform/vcl/Dialogs.h"

#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <set>

namespace {

// Descriptions and masks alternate between the bars. Choices count from 1, so programs are choice
// 1 and all files choice 2.
const std::string kToolFilter = "可执行文件|*.exe|所有文件(*.*)|*.*";

TEST(OpenDialog, HookAnswersInPlaceOfAPerson) {
    QWidget owner;
    TOpenDialog dialog(&owner);
    dialog.SetFilter(kToolFilter);
    dialog.SetFileName("/old");
    // The hook copies what it saw in here, so the checks can run after Execute has returned.
    struct {
        QWidget* Owner = nullptr;
        std::string Filter;
        int FilterIndex = 0;
    } seen;
    // Captured by reference: changing it later makes the same hook refuse, without installing
    // another.
    bool choose = true;
    const auto previous = Dialogs::SetOpenDialogHook([&](TOpenDialog& shown) {
        seen = {shown.Owner(), shown.Filter(), shown.FilterIndex()};
        if (choose) {
            shown.SetFileName("/usr/bin/工具");
        }
        return choose;
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/usr/bin/工具");
    EXPECT_EQ(seen.Owner, &owner);
    EXPECT_EQ(seen.Filter, kToolFilter);
    EXPECT_EQ(seen.FilterIndex, 1);

    choose = false;
    EXPECT_FALSE(dialog.Execute());
    // A refused run leaves the name from the accepted run before it.
    EXPECT_EQ(dialog.FileName(), "/usr/bin/工具");
    Dialogs::SetOpenDialogHook(previous);
}

// Qt's dialog on a folder of programs without ".exe", documents and a
// subfolder; the test stands in for the person through Forms::ShowModal.
class QtOpenDialogTest : public testing::Test {
protected:
    // The files separate the two ways into the program list: "tool" has the execute permission but
    // no extension, "setup.EXE" the extension but no permission, and "readme" neither.
    QtOpenDialogTest() {
        Put("tool", true);
        Put("工具", true);
        Put("setup.EXE", false);
        Put("readme", false);
        Put("notes.txt", false);
        QDir(Folder.path()).mkdir(QStringLiteral("bin"));
    }
    // The tests' hooks capture local variables by reference, so none may stay installed once the
    // test body has ended.
    ~QtOpenDialogTest() override { Forms::SetShowModalHook(nullptr); }

    // The permissions replace the whole set, so a file not marked executable surely lacks the bit.
    // The ASSERT needs a function returning void, which is why this is not written inside the
    // constructor.
    void Put(const char* name, bool executable) {
        QFile file(Folder.filePath(FromAnsi(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (executable ? QFile::ExeOwner : QFile::Permissions()));
    }
    std::string Path(const char* name) const { return ToAnsi(Folder.path()) + "/" + name; }

    // Opens the folder in the dialog and returns the names it lists there.
    std::set<std::string> Listed(QFileDialog& dialog) {
        // The proxy holds the rows left after filtering, the model beneath it the files
        // themselves. Names are read from the latter, rows counted in the former.
        QAbstractProxyModel* proxy = dialog.proxyModel();
        auto* files = static_cast<QFileSystemModel*>(proxy->sourceModel());
        // A second call finds the dialog already in the folder. Setting it again might bring no
        // load signal, and the wait would run into its timeout.
        if (dialog.directory() != QDir(Folder.path())) {
            // The spy must exist before the folder is set, or a signal sent early would be missed.
            QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
            dialog.setDirectory(Folder.path());
            // Other folders, the one the dialog opened in first, may load meanwhile.
            const auto folderLoaded = [&] {
                return std::any_of(loaded.begin(), loaded.end(), [&](const QList<QVariant>& args) {
                    return args.at(0).toString() == Folder.path();
                });
            };
            // The recorded signals are looked at before waiting, since the right one may already
            // be there. A wait that times out is reported as a failure and ends the loop instead
            // of hanging the test.
            while (!folderLoaded()) {
                if (!loaded.wait()) {
                    ADD_FAILURE() << "the folder never loaded";
                    break;
                }
            }
        }
        const QModelIndex root = proxy->mapFromSource(files->index(Folder.path()));
        std::set<std::string> names;
        for (int row = 0; row < proxy->rowCount(root); ++row) {
            names.insert(ToAnsi(files->fileName(proxy->mapToSource(proxy->index(row, 0, root)))));
        }
        return names;
    }

    QTemporaryDir Folder;
};

TEST_F(QtOpenDialogTest, ExecutableChoiceListsProgramsWithoutExeAndAllListsEveryFile) {
    std::set<std::string> programs;
    std::set<std::string> everything;
    // Execute runs this while its dialog is open, so the names are collected by reference and
    // compared after it returns.
    Forms::SetShowModalHook([&](QDialog& shown) {
        auto& dialog = dynamic_cast<QFileDialog&>(shown);
        programs = Listed(dialog);
        dialog.show();
        // The key goes to the application's focus widget, so the dialog has to be shown and active
        // before the combo box can take the focus.
        QApplication::setActiveWindow(&dialog);
        auto* choices = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        choices->setFocus();
        // One step down moves from choice 1 to choice 2, as a person would do it. Execute must
        // carry that change back, hence the FilterIndex of 2 below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        everything = Listed(dialog);
        dialog.selectFile(FromAnsi(Path("readme")));
        shown.accept();
        return dialog.result();
    });
    TOpenDialog open;
    open.SetFilter(kToolFilter);
    EXPECT_TRUE(open.Execute());
    // The subfolder appears under either choice, as masks do not hide folders. "readme" and
    // "notes.txt" are missing here because they match neither the mask nor the permission rule.
    EXPECT_EQ(programs, (std::set<std::string>{"bin", "setup.EXE", "tool", "工具"}));
    EXPECT_EQ(everything,
              (std::set<std::string>{"bin", "notes.txt", "readme", "setup.EXE", "tool", "工具"}));
    EXPECT_EQ(open.FileName(), Path("readme"));
    EXPECT_EQ(open.FilterIndex(), 2);
}

TEST_F(QtOpenDialogTest, ShowsTheChoiceOfFilterIndexFirst) {
    std::set<std::string> listed;
    QString shownChoice;
    Forms::SetShowModalHook([&](QDialog& shown) {
        auto& dialog = dynamic_cast<QFileDialog&>(shown);
        listed = Listed(dialog);
        shownChoice = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        dialog.selectFile(FromAnsi(Path("工具")));
        shown.accept();
        return dialog.result();
    });
    TOpenDialog open;
    open.SetFilter(kToolFilter);
    open.SetFilterIndex(2);
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(ToAnsi(shownChoice), "所有文件(*.*)");
    // Five files and the subfolder: the second choice was in force from the start, without a key
    // press.
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_EQ(open.FileName(), Path("工具"));
    EXPECT_EQ(open.FilterIndex(), 2);
}

TEST_F(QtOpenDialogTest, CancelKeepsTheFileName) {
    Forms::SetShowModalHook([](QDialog& shown) {
        shown.reject();
        return shown.result();
    });
    TOpenDialog open;
    open.SetFilter(kToolFilter);
    open.SetFileName(Path("tool"));
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), Path("tool"));
    EXPECT_EQ(open.FilterIndex(), 1);
}

TEST_F(QtOpenDialogTest, TheSaveDialogNamesANewFileAndHasItsOwnHook) {
    bool askedToSave = false;
    Forms::SetShowModalHook([&](QDialog& shown) {
        auto& dialog = dynamic_cast<QFileDialog&>(shown);
        askedToSave = dialog.acceptMode() == QFileDialog::AcceptSave;
        // The file does not exist yet; a save dialog has to accept such a name.
        dialog.selectFile(FromAnsi(Path("新工程.dpr")));
        shown.accept();
        return dialog.result();
    });
    // The open dialog's hook answers only the open dialog.
    const auto previous = Dialogs::SetOpenDialogHook([](TOpenDialog&) { return false; });
    TSaveDialog save;
    EXPECT_TRUE(save.Execute());
    EXPECT_TRUE(askedToSave);
    EXPECT_EQ(save.FileName(), Path("新工程.dpr"));

    // The ShowModal hook is still installed and would choose the other name, so "/tmp/x.dpr" shows
    // that the save hook answered first.
    Dialogs::SetSaveDialogHook([](TSaveDialog& shown) {
        shown.SetFileName("/tmp/x.dpr");
        return true;
    });
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/x.dpr");
    Dialogs::SetSaveDialogHook(nullptr);
    Dialogs::SetOpenDialogHook(previous);
}

TEST(ShowMessage, PlainBoxWithTheApplicationsTitle) {
    MessageBoxRecorder recorder;
    // The title belongs to the global Application and outlives this test, so it is kept for
    // putting back.
    const std::string title = Application->Title();
    Application->SetTitle("Delphi 7");
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    Dialogs::ShowMessage("请指定一个外壳文件");
    // Restored before the ASSERT, which leaves the function at once when it fails.
    Application->SetTitle(title);
    ASSERT_EQ(recorder.Boxes.size(), 1u);
    EXPECT_EQ(recorder.Boxes[0].Text, "请指定一个外壳文件");
    EXPECT_EQ(recorder.Boxes[0].Caption, "Delphi 7");
    EXPECT_EQ(recorder.Boxes[0].Type, MB_OK);
    // The message was given no owner; the box took the window that was active.
    EXPECT_EQ(recorder.Boxes[0].Owner, &window);
}

}  // namespace
