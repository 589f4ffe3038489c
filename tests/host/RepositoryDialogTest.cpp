/*
 * Drives the repository dialog with mouse and key events and checks which registered wizard ran. A
 * test registers its wizards, stores its gestures in Act and triggers the first entry of the New
 * menu. The modal hook then shows the dialog, notes its tab names, runs Act and hands back the
 * result the gestures left. Act must be assigned before the dialog opens, since calling an empty
 * std::function throws. What happened is read afterwards from the wizards' Execute counts and the
 * host's editor tabs.
 */
#include "host/RepositoryDialog.h"

#include "host/EditorPage.h"
#include "tests/host/HostFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>

namespace {

// File, New, Other... of a host, with the dialog driven through the modal
// hook as a person would.
class RepositoryDialogTest : public HostFixture {
protected:
    RepositoryDialogTest() {
        // Stands in for the modal loop, so the gestures run in line and the call returns once Act
        // has. The cast to a reference throws std::bad_cast if some other dialog is shown.
        Forms::SetShowModalHook([this](QDialog& shown) {
            auto& dialog = dynamic_cast<TRepositoryDialog&>(shown);
            dialog.show();
            // Qt gives keyboard focus only within the active window, and the key tests depend on
            // that focus.
            QApplication::setActiveWindow(&dialog);
            for (int index = 0; index < dialog.Pages()->count(); ++index) {
                Pages << dialog.Pages()->tabText(index);
            }
            Act(dialog);
            return dialog.result();
        });
    }
    // The hook holds this fixture's address, so it has to go before the fixture does, or a later
    // dialog would call into a destroyed object.
    ~RepositoryDialogTest() override { Forms::SetShowModalHook(nullptr); }

    void OpenRepository() { Host.Window().NewMenu()->Items(0)->Action()->trigger(); }

    static QTreeWidget* Page(TRepositoryDialog& dialog) {
        return static_cast<QTreeWidget*>(dialog.Pages()->currentWidget());
    }
    // The point is in the viewport's coordinates: clicks sent to the viewport use it as it is,
    // clicks sent to the window must map it first.
    static QPoint RowCentre(TRepositoryDialog& dialog, int row) {
        QTreeWidget* page = Page(dialog);
        return page->visualItemRect(page->topLevelItem(row)).center();
    }
    // As the window system delivers one: press, release, press, double click, release.
    static void DoubleClickRow(TRepositoryDialog& dialog, int row) {
        // The event goes to the native window, which exists only once the dialog has been shown,
        // so the point is mapped from the viewport to the dialog.
        const QPoint at = Page(dialog)->viewport()->mapTo(&dialog, RowCentre(dialog, row));
        QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
    }
    static QPushButton* Button(TRepositoryDialog& dialog, QDialogButtonBox::StandardButton which) {
        return dialog.findChild<QDialogButtonBox*>()->button(which);
    }

    // Two wizards on one page, neither creating anything.
    void RegisterTwo() {
        TestWizard::TWizardInfo first;
        first.IDString = "First";
        first.Name = "First wizard";
        first.CreatesProject = false;
        // Copying keeps CreatesProject false and the default author and comment, so the two rows
        // differ in name and glyph alone.
        TestWizard::TWizardInfo second = first;
        second.IDString = "Second";
        second.Name = "Second wizard";
        second.GlyphColour = Qt::blue;
        First = Register(first);
        Second = Register(second);
    }

    std::function<void(TRepositoryDialog&)> Act;
    QStringList Pages;
    TestWizard::TWizard* First = nullptr;
    TestWizard::TWizard* Second = nullptr;
};

TEST_P(RepositoryDialogTest, ShowsEachWizardWithItsGlyphNameAuthorAndComment) {
    RegisterTwo();
    QStringList rows;
    QColor secondGlyph;
    // Starts as true so that the check below fails if Act never ran.
    bool okWithoutChoice = true;
    Act = [&](TRepositoryDialog& dialog) {
        QTreeWidget* page = Page(dialog);
        for (int row = 0; row < page->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = page->topLevelItem(row);
            rows << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        // The glyph is one plain colour, so a single pixel identifies it. The second wizard's blue
        // also differs from the default red, which shows that each row has its own glyph.
        secondGlyph = page->topLevelItem(1)->icon(0).pixmap(32).toImage().pixelColor(5, 5);
        // A name shows whole beside its glyph.
        EXPECT_GE(page->columnWidth(0),
                  page->iconSize().width() +
                      page->fontMetrics().horizontalAdvance(page->topLevelItem(1)->text(0)));
        okWithoutChoice = Button(dialog, QDialogButtonBox::Ok)->isEnabled();
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    };
    OpenRepository();
    // Delphi 7 titles the tab with the wizard's own page, 2007 with the display name of its
    // gallery category.
    EXPECT_EQ(Pages, QStringList{Version() == IdeVersion::D7 ? "New" : "Delphi Projects"});
    EXPECT_EQ(rows, (QStringList{"First wizard|Tester|Makes a test project",
                                 "Second wizard|Tester|Makes a test project"}));
    EXPECT_EQ(secondGlyph, QColor(Qt::blue));
    EXPECT_FALSE(okWithoutChoice);
    EXPECT_EQ(First->Executed() + Second->Executed(), 0);
}

TEST_P(RepositoryDialogTest, ADoubleClickRunsThatWizard) {
    RegisterTwo();
    Act = [&](TRepositoryDialog& dialog) { DoubleClickRow(dialog, 1); };
    OpenRepository();
    EXPECT_EQ(First->Executed(), 0);
    EXPECT_EQ(Second->Executed(), 1);
}

TEST_P(RepositoryDialogTest, OkRunsTheChosenWizard) {
    RegisterTwo();
    Act = [&](TRepositoryDialog& dialog) {
        // Item views take mouse input on their viewport. Choosing a row is also what enables OK,
        // which is disabled while nothing is chosen.
        QTest::mouseClick(Page(dialog)->viewport(), Qt::LeftButton, {}, RowCentre(dialog, 0));
        QTest::mouseClick(Button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    };
    OpenRepository();
    EXPECT_EQ(First->Executed(), 1);
    EXPECT_EQ(Second->Executed(), 0);
}

TEST_P(RepositoryDialogTest, KeysChooseAndEnterConfirms) {
    RegisterTwo();
    Act = [&](TRepositoryDialog& dialog) {
        Page(dialog)->setFocus();
        // With two rows, two presses end on the second one, whether the first press selects the
        // first row or already moves on from it.
        QTest::keyClick(Page(dialog), Qt::Key_Down);
        QTest::keyClick(Page(dialog), Qt::Key_Down);
        QTest::keyClick(Page(dialog), Qt::Key_Return);
    };
    OpenRepository();
    EXPECT_EQ(First->Executed(), 0);
    EXPECT_EQ(Second->Executed(), 1);
}

TEST_P(RepositoryDialogTest, EscapeRunsNothing) {
    RegisterTwo();
    Act = [&](TRepositoryDialog& dialog) {
        // Choosing a row first makes the test mean something: there is a wizard that Escape has to
        // keep from running.
        QTest::mouseClick(Page(dialog)->viewport(), Qt::LeftButton, {}, RowCentre(dialog, 0));
        QTest::keyClick(Page(dialog), Qt::Key_Escape);
    };
    OpenRepository();
    EXPECT_EQ(First->Executed() + Second->Executed(), 0);
}

TEST_P(RepositoryDialogTest, AProjectWizardOpensItsProjectInANewTab) {
    // The default info has CreatesProject set, so Execute asks the module services for a project.
    Register({});
    Act = [&](TRepositoryDialog& dialog) { DoubleClickRow(dialog, 0); };
    OpenRepository();
    EXPECT_TRUE(Recorder.Errors.empty());
    QTabWidget* tabs = Host.Window().EditorTabs();
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Project1.dpr"));
    // Compared as bytes, so the GBK comment, the CR LF breaks and the missing final line break
    // must all arrive unchanged.
    EXPECT_EQ(static_cast<TEditorPage*>(tabs->currentWidget())->Bytes(),
              TestWizard::SourceFor("Project1"));
}

LS_FOR_BOTH_IDES(RepositoryDialogTest);

}  // namespace
