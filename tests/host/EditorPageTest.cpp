/*
 * Each test starts on the page of a freshly created module, saves it through the menu, and
 * compares the bytes on disk, the tab and the module's own record of its name. The fixture's hook
 * stands in for the user at the save dialog: it notes the name offered and answers with Target.
 */
#include "host/EditorPage.h"

#include "platform/vcl/Dialogs.h"
#include "platform/xml/FileBytes.h"
#include "tests/host/HostFixture.h"

#include <QAction>
#include <QTabWidget>
#include <QtTest/QTest>

namespace {

// File, Save As on a project the host created, the file named through the
// save dialog's hook.
class EditorPageTest : public HostFixture {
protected:
    EditorPageTest() {
        // The hook reads Target when the dialog opens, so a test may set another one before
        // SaveAs.
        Dialogs::SetSaveDialogHook([this](TSaveDialog& dialog) {
            Offered = dialog.FileName();
            dialog.SetFileName(Target);
            return true;
        });
        Supports<IOTAModuleServices>(Services().AsInterface(), Version())
            ->CreateModule(new TestWizard::TCreator(Version(), nullptr));
    }
    // The hook captures this, so it must be gone before the fixture is.
    ~EditorPageTest() override { Dialogs::SetSaveDialogHook(nullptr); }

    void SaveAs() { FileCommand(Host.Window(), "Save &As...")->Action()->trigger(); }
    TEditorPage* Page() {
        return static_cast<TEditorPage*>(Host.Window().EditorTabs()->currentWidget());
    }

    std::string Target = Hive.Folder() + "/\xB9\xA4\xB3\xCC.dpr";  // "工程.dpr"
    std::string Offered;
};

// The generated header box is 57 bytes a line, Chinese or not: each GBK
// character is as wide as its two bytes of Latin text.
TEST_P(EditorPageTest, ChineseTakesTwoLatinCells) {
    const QFontMetrics metrics = Page()->fontMetrics();
    const int cell = metrics.horizontalAdvance(QLatin1Char('x'));
    // Four Latin characters and two Chinese ones: 4 + 2 * 2 = 8 cells.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("{ 工程 }")), 8 * cell);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("**")), 2 * cell);
}

TEST_P(EditorPageTest, SaveAsWritesTheGeneratedBytesAndNamesTheTab) {
    SaveAs();
    EXPECT_TRUE(Recorder.Errors.empty());
    EXPECT_EQ(Offered, "Project1.dpr");
    EXPECT_EQ(FileBytes::Read(Target), TestWizard::SourceFor("Project1"));
    QTabWidget* tabs = Host.Window().EditorTabs();
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("工程.dpr"));
    EXPECT_TRUE(Page()->Saved());
    EXPECT_FALSE(Page()->Unnamed());
    EXPECT_EQ(Host.Modules().LastCreated()->GetFileName(), Target);
}

TEST_P(EditorPageTest, AnEditedTextKeepsTheLineBreaksOfTheFile) {
    Page()->setFocus();
    QTest::keyClicks(Page(), "x");
    EXPECT_FALSE(Page()->Saved());
    SaveAs();
    EXPECT_EQ(FileBytes::Read(Target), "x" + TestWizard::SourceFor("Project1"));
    EXPECT_TRUE(Page()->Saved());
}

TEST_P(EditorPageTest, AFailedWriteIsReportedAndTheTabStaysUnsaved) {
    // The folder is never created, so the write must fail.
    Target = Hive.Folder() + "/missing/Project1.dpr";
    SaveAs();
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    // Found at 0 means the message begins so; the rest of it is left open.
    EXPECT_EQ(Recorder.Errors[0].find("Cannot create a file in the folder \"" + Hive.Folder() +
                                      "/missing/\""),
              0u);
    EXPECT_FALSE(Page()->Saved());
    // A failed save must not give the module the new name.
    EXPECT_EQ(Host.Modules().LastCreated()->GetFileName(), "Project1.dpr");
}

LS_FOR_BOTH_IDES(EditorPageTest);

}  // namespace
