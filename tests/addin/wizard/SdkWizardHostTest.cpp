// The wizard in the host, end to end: the host loads this build's add-in
// library, lists the wizard in its object repository, and the wizard creates
// its project through the host's module services. The dialog is answered
// through the modal hook with clicks on its buttons.

#include "FreePascal.h"

#include "addin/ide/BuildProfile.h"
#include "addin/wizard/SdkSource.h"
#include "host/IdeHost.h"
#include "host/Repository.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ShellIcons.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempHive.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QRadioButton>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr IdeVersion kVersion = BuildProfile::kIdeVersion;
constexpr const char* kWizardID = "LsWin32_SDK_Project";

// The add-in library of this build is the only expert loaded, so the wizard the tests run comes
// from there.
THostOptions Options() {
    THostOptions options;
    options.Version = kVersion;
    options.Experts = {std::string(LS_BIN_DIR) + "/" + BuildProfile::kLibraryName + ".so"};
    return options;
}

// The dialog's class lives in the library: its controls are found by name.
void Click(QDialog& dialog, const char* name) {
    // Looking for the base class QAbstractButton lets one helper serve different kinds of button.
    // A failed ASSERT leaves only this function; the caller goes on.
    auto* control = dialog.findChild<QAbstractButton*>(QLatin1String(name));
    ASSERT_NE(control, nullptr) << name;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, QPoint(6, control->height() / 2));
}

class SdkWizardHostTest : public testing::Test {
protected:
    SdkWizardHostTest() {
        Host.Start();
        // The hook reads Answer when a dialog opens, so a test can replace it between two runs.
        // The dialog's result after the clicks is what the wizard gets back.
        Forms::SetShowModalHook([this](QDialog& dialog) {
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            Answer(dialog);
            return dialog.result();
        });
    }
    // The hook captures `this`, so it has to go before the fixture's members do.
    ~SdkWizardHostTest() override { Forms::SetShowModalHook(nullptr); }

    std::string CreatedSource() {
        // Without a created project the result is an empty string, so a comparison fails with a
        // readable message instead of using a null pointer.
        const auto& project = Host.Modules().LastCreated();
        return project ? project->Source() : "";
    }

    // Members are built in this order and destroyed in reverse: Hive and Recorder exist before the
    // host is constructed and outlast it.
    TempHive Hive;
    MessageBoxRecorder Recorder;
    TIdeHost Host{Options()};
    // The first click on Button2 moves on to the settings page, the second finishes with the
    // fields untouched.
    std::function<void(QDialog&)> Answer = [](QDialog& dialog) {
        Click(dialog, "Button2");
        Click(dialog, "Button2");
    };
};

TEST_F(SdkWizardHostTest, RepositoryListsTheWizardOnItsPageWithItsIcon) {
    const auto items = Repository::Items(Host.Wizards(), kVersion);
    const auto item = std::find_if(items.begin(), items.end(),
                                   [](const auto& item) { return item.IDString == kWizardID; });
    // ASSERT, because the lines below dereference the iterator.
    ASSERT_NE(item, items.end());
    // The 2007 host files it under the category "Borland.Delphi.New".
    EXPECT_EQ(item->Page, kVersion == IdeVersion::D2007 ? "Delphi Projects" : "New");
    EXPECT_EQ(item->Name, "Win32 SDK工程");
    EXPECT_EQ(item->Author, "青岚");
    EXPECT_EQ(item->Comment, "Win32 SDK 工程模板创建");
    EXPECT_EQ(PixmapOf(item->Glyph).size(), QSize(32, 32));
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(SdkWizardHostTest, HelloWorldWithTheDialogsDefaultsOpensProject1) {
    ASSERT_TRUE(Host.RunWizard(kWizardID));
    const auto& project = Host.Modules().LastCreated();
    ASSERT_TRUE(project);
    EXPECT_EQ(project->GetFileName(), "Project1.dpr");
    const SdkSource::TWindowSettings window{100, 100, 600, 400, "测试窗口标题", "LsWindow"};
    // The expected text is made by the same functions that SdkSourceTest checks byte for byte.
    // What is tested here is that the dialog's defaults reach them through the host.
    const std::string expected =
        SdkSource::HelloWorldText(SdkSource::LoadTemplate(), "Project1", window);
    EXPECT_EQ(project->Source(), expected);
    EXPECT_EQ(FreePascal::CompileErrors(project->Source()), "");
    EXPECT_TRUE(Recorder.Boxes.empty());
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(SdkWizardHostTest, EmptyProjectAfterAnotherIsProject2AndCancelOpensNothing) {
    ASSERT_TRUE(Host.RunWizard(kWizardID));
    // Moves on to the settings page first, then cancels there with Button3.
    Answer = [](QDialog& dialog) {
        Click(dialog, "Button2");
        Click(dialog, "Button3");
    };
    // Counted after the first project. RunWizard still returns true for a cancelled dialog, so the
    // unchanged count is what shows that nothing was opened.
    const int modules = Host.Modules().GetModuleCount();
    ASSERT_TRUE(Host.RunWizard(kWizardID));
    EXPECT_EQ(Host.Modules().GetModuleCount(), modules);

    Answer = [](QDialog& dialog) {
        // The first radio button is the empty project; with it chosen, a single click on Button2
        // finishes.
        auto* empty = dialog.findChildren<QRadioButton*>().value(0);
        ASSERT_NE(empty, nullptr);
        // A radio button reacts only over its indicator and text, so the click goes near the left
        // edge and not to the middle.
        QTest::mouseClick(empty, Qt::LeftButton, Qt::NoModifier, QPoint(6, empty->height() / 2));
        Click(dialog, "Button2");
    };
    ASSERT_TRUE(Host.RunWizard(kWizardID));
    // Project1 went to the first run and the cancelled run used up no number.
    EXPECT_EQ(Host.Modules().LastCreated()->GetFileName(), "Project2.dpr");
    EXPECT_EQ(CreatedSource(), SdkSource::EmptyProjectText("Project2"));
    EXPECT_EQ(FreePascal::CompileErrors(CreatedSource()), "");
    EXPECT_TRUE(Recorder.Boxes.empty());
}

}  // namespace
