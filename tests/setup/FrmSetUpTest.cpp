/*
 * Drives the setup form against a registry that each test fills first, then checks the list, the
 * toggle button, the registry values and the message boxes that come out. The scene and its keys
 * have to be ready before the form is built, because the label and button are expected to be right
 * without any further call. One button does both jobs: with "开启" on it a click registers, with
 * "禁止" a click removes, so the caption tells what the next click will do. The recorder is made
 * before the form and collects the boxes in order, which lets the tests index them by click.
 */
#include "setup/FrmSetUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <string>
#include <vector>

#include "platform/winapi/AnsiQString.h"
#include "setup/GradientStrip.h"
#include "setup/SetUpScene.h"
#include "support/MessageBoxRecorder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

using namespace IdeKeys;

// The expected texts in this file are narrow literals, so the QString is turned into ANSI bytes
// that plain string equality can compare.
std::string Caption(const QLabel* label) {
    return ToAnsi(label->text());
}
std::string Caption(const QPushButton* button) {
    return ToAnsi(button->text());
}

// A value put in place before the form looks. It carries no data, since the detection test makes
// up a path from the name: "LsIDETools_7" gets "/opt/ls/LsIDETools_7.so".
struct RegistryValue {
    std::string Key;
    std::string Name;
};

struct DetectionCase {
    const char* Name;
    // Created without values, so these show what the form makes of a key alone.
    std::vector<std::string> Keys;
    // Setting a value also brings its key into being, so an IDE can be found through a value with
    // no entry in Keys.
    std::vector<RegistryValue> Values;
    // The whole label, heading included, with CR LF before each IDE and none after the last.
    std::string Label;
    std::string Toggle;
    // In the cases below this is false just where the list holds no IDE; whether the add-in is
    // registered plays no part.
    bool Enabled;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrmSetUpDetectionTest : public testing::TestWithParam<DetectionCase> {};

TEST_P(FrmSetUpDetectionTest, ListsTheIdesFoundAndTellsWhetherTheAddInIsRegistered) {
    SetUpScene scene;
    for (const std::string& key : GetParam().Keys) {
        SetUpScene::AddKey(key);
    }
    // No library is created at these paths, so the caption has to follow from the registry value
    // and not from a file on disk.
    for (const RegistryValue& value : GetParam().Values) {
        SetUpScene::SetValue(value.Key, value.Name, "/opt/ls/" + value.Name + ".so");
    }
    // Stands before the form so that an error raised while the form is being built is recorded
    // too.
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());

    EXPECT_EQ(Caption(form.Label1), GetParam().Label);
    EXPECT_EQ(Caption(form.RzButton1), GetParam().Toggle);
    EXPECT_EQ(form.RzButton1->isEnabled(), GetParam().Enabled);
    EXPECT_THAT(boxes.Errors, IsEmpty());
}

// The third case with all IDEs creates its keys as 7, 2007, 2010 yet expects 2010, 2007, 7, so the
// order comes from the table and not the registry. One registered IDE out of three is enough for
// "禁止". A value counts only under its own IDE: "LsIDETools_2007" below the Delphi 7 experts key
// leaves the caption at "开启", though that key still gets Delphi7 listed. A parent key or another
// version number, such as BDS\4.0, finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Hives, FrmSetUpDetectionTest,
    testing::Values(
        DetectionCase{"NoIde", {"Software\\Other"}, {}, "  检测列表：", "开启", false},
        DetectionCase{
            "OnlyDelphi2007", {D2007}, {}, "  检测列表：\r\n     Delphi2007", "开启", true},
        DetectionCase{
            "BdsWithout50", {"Software\\Borland\\BDS\\4.0"}, {}, "  检测列表：", "开启", false},
        DetectionCase{"DelphiWithout70",
                      {"Software\\Borland\\Delphi\\6.0"},
                      {},
                      "  检测列表：",
                      "开启",
                      false},
        DetectionCase{"AllThreeInTableOrderOneRegistered",
                      {D7, D2007, D2010},
                      {{D7Experts, "LsIDETools_7"}},
                      "  检测列表：\r\n     Delphi2010\r\n     Delphi2007\r\n     Delphi7",
                      "禁止",
                      true},
        DetectionCase{"ExpertsKeyWithOtherExperts",
                      {D2007},
                      {{D2007Experts, "SomeoneElse"}, {D7Experts, "LsIDETools_2007"}},
                      "  检测列表：\r\n     Delphi2007\r\n     Delphi7",
                      "开启",
                      true},
        DetectionCase{"ValueOfAnIdeNotFound",
                      {"Software\\Borland\\BDS"},
                      {{"Software\\Borland\\BDS\\4.0\\Experts", "LsIDETools_2007"}},
                      "  检测列表：",
                      "开启",
                      false}),
    [](const testing::TestParamInfo<DetectionCase>& info) { return info.param.Name; });

TEST(FrmSetUpTest, RegistersDelphi2007CreatingItsExpertsKeyAndRemovesItAgain) {
    SetUpScene scene;
    // Registering takes only libraries that exist as files, so without these the first click would
    // fail with a warning.
    scene.AddAllLibraries();
    // Just the IDE's own key is made here; the experts key below it has to come from the click.
    SetUpScene::AddKey(D2007);
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());

    form.RzButton1->click();
    // Folder and file name are joined with no separator between them, so the folder string has to
    // end in one.
    EXPECT_THAT(SetUpScene::Value(D2007Experts, "LsIDETools_2007"),
                Optional(scene.Libraries() + "LsIDETools_2007.so"));
    EXPECT_EQ(Caption(form.RzButton1), "禁止");
    // An assertion that stops the test, because the next lines index the first box.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Owner, &form);
    EXPECT_EQ(boxes.Boxes[0].Text, "安装成功\r\nDelphi2007\r\n");
    EXPECT_EQ(boxes.Boxes[0].Caption, "消息");
    EXPECT_EQ(boxes.Boxes[0].Type, MB_OK | MB_ICONINFORMATION);

    form.RzButton1->click();
    EXPECT_EQ(SetUpScene::Value(D2007Experts, "LsIDETools_2007"), std::nullopt);
    // Removing deletes the value but leaves the experts key, even though the form created it.
    EXPECT_TRUE(SetUpScene::KeyExists(D2007Experts));
    EXPECT_EQ(Caption(form.RzButton1), "开启");
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1].Text, "已经取消\r\nDelphi2007\r\n");
    EXPECT_EQ(boxes.Boxes[1].Type, MB_OK | MB_ICONINFORMATION);

    // Neither looking for the other IDEs nor removing may create their keys, or a later start
    // could take them for installed.
    EXPECT_FALSE(SetUpScene::KeyExists("Software\\Borland\\Delphi"));
    EXPECT_FALSE(SetUpScene::KeyExists("Software\\CodeGear"));
    EXPECT_THAT(boxes.Errors, IsEmpty());
}

// Delphi 2010 is found but has no value of ours, Delphi 7 has ours beside a foreign one. Removal
// has to pass over the first without an error and leave the foreign value alone.
TEST(FrmSetUpTest, RemovingTakesOutOnlyOurValuesThatExist) {
    SetUpScene scene;
    SetUpScene::AddKey(D2010);
    SetUpScene::SetValue(D7Experts, "LsIDETools_7", "/old/LsIDETools_7.so");
    SetUpScene::SetValue(D7Experts, "SomeoneElse", "/opt/other.so");
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    // Guards the rest of the test: with the other caption the click would register instead of
    // remove.
    ASSERT_EQ(Caption(form.RzButton1), "禁止");

    form.RzButton1->click();
    EXPECT_EQ(SetUpScene::Value(D7Experts, "LsIDETools_7"), std::nullopt);
    EXPECT_THAT(SetUpScene::Value(D7Experts, "SomeoneElse"),
                Optional(std::string("/opt/other.so")));
    EXPECT_EQ(SetUpScene::Value(D2010Experts, "LsIDETools_2010"), std::nullopt);
    EXPECT_EQ(Caption(form.RzButton1), "开启");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // The box names each IDE found, so Delphi2010 appears although it had nothing to remove.
    EXPECT_EQ(boxes.Boxes[0].Text, "已经取消\r\nDelphi2010\r\nDelphi7\r\n");
    EXPECT_THAT(boxes.Errors, IsEmpty());
}

TEST(FrmSetUpTest, RegisteringOverwritesAnOldPath) {
    SetUpScene scene;
    scene.AddAllLibraries();
    SetUpScene::AddKey(D2010);
    // Makes the form start in the registered state with a path outside the scene's folder, so a
    // leftover would show in the final check.
    SetUpScene::SetValue(D2007Experts, "LsIDETools_2007", "/old/LsIDETools_2007.so");
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    // Delphi 2007 is registered: the first click removes, the second writes anew.
    form.RzButton1->click();
    form.RzButton1->click();

    EXPECT_THAT(SetUpScene::Value(D2007Experts, "LsIDETools_2007"),
                Optional(scene.Libraries() + "LsIDETools_2007.so"));
    // Delphi 2010 had no value at the start; the second click registers each IDE found, not just
    // the one that was registered before.
    EXPECT_THAT(SetUpScene::Value(D2010Experts, "LsIDETools_2010"),
                Optional(scene.Libraries() + "LsIDETools_2010.so"));
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[1].Text, "安装成功\r\nDelphi2010\r\nDelphi2007\r\n");
}

// A click on "开启" with Delphi 2010 and 2007 found and some libraries absent. No case supplies the
// 2010 library, which is why only 2007 has a field for its outcome.
struct MissingLibraryCase {
    const char* Name;
    std::vector<std::string> Libraries;
    std::string Text;  // with @ for the library folder
    std::string Toggle;
    bool Registers2007;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const MissingLibraryCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrmSetUpMissingLibraryTest : public testing::TestWithParam<MissingLibraryCase> {};

TEST_P(FrmSetUpMissingLibraryTest, RegistersOnlyLibrariesThatExistAndNamesTheMissingOnes) {
    SetUpScene scene;
    for (const std::string& file : GetParam().Libraries) {
        scene.AddLibrary(file);
    }
    SetUpScene::AddKey(D2010);
    SetUpScene::AddKey(D2007);
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    form.RzButton1->click();

    std::string text = GetParam().Text;
    // The real folder is known only once the scene exists, so the marks are filled in here: one in
    // the text of OneMissing, two in that of AllMissing.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@')) {
        text.replace(at, 1, scene.Libraries());
    }
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, text);
    EXPECT_EQ(boxes.Boxes[0].Caption, "消息");
    // One absent library is enough for the warning icon, even when another IDE was registered and
    // the text opens with success.
    EXPECT_EQ(boxes.Boxes[0].Type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(Caption(form.RzButton1), GetParam().Toggle);
    EXPECT_EQ(SetUpScene::Value(D2010Experts, "LsIDETools_2010"), std::nullopt);
    EXPECT_EQ(SetUpScene::Value(D2007Experts, "LsIDETools_2007").has_value(),
              GetParam().Registers2007);
}

// With only the 2007 library there, 2007 is registered and named first, 2010 follows with the path
// looked for, and the caption changes. In AllMissing the library for Delphi 7 is present but that
// IDE is not found, so it helps nothing: the text opens with failure and the button stays at "开启".
INSTANTIATE_TEST_SUITE_P(
    Folders, FrmSetUpMissingLibraryTest,
    testing::Values(
        MissingLibraryCase{
            "OneMissing",
            {"LsIDETools_2007.so"},
            "安装成功\r\nDelphi2007\r\nDelphi2010 未安装：缺少 @LsIDETools_2010.so\r\n",
            "禁止",
            true},
        MissingLibraryCase{"AllMissing",
                           {"LsIDETools_7.so"},
                           "安装失败\r\nDelphi2010 未安装：缺少 @LsIDETools_2010.so\r\n"
                           "Delphi2007 未安装：缺少 @LsIDETools_2007.so\r\n",
                           "开启",
                           false}),
    [](const testing::TestParamInfo<MissingLibraryCase>& info) { return info.param.Name; });

TEST(FrmSetUpTest, ALibraryFolderInPlaceOfTheFileIsMissing) {
    SetUpScene scene;
    // The name exists on disk but is a directory, so a check for mere existence would register it.
    std::filesystem::create_directory(scene.Libraries() + "LsIDETools_2007.so");
    SetUpScene::AddKey(D2007);
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    form.RzButton1->click();

    EXPECT_EQ(SetUpScene::Value(D2007Experts, "LsIDETools_2007"), std::nullopt);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_THAT(boxes.Boxes[0].Text, testing::StartsWith("安装失败\r\n"));
}

TEST(FrmSetUpTest, TheDesignedWidgetsAreFoundByTheirNamesAndTheCloseButtonClosesTheWindow) {
    SetUpScene scene;
    TForm1 form(scene.Libraries());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(194, 130));
    // The name lookup has to give the very same object as the field, so a renamed or doubled
    // widget fails here.
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("Label1")), form.Label1);
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("RzButton1")), form.RzButton1);
    EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("RzToolButton1")), form.RzToolButton1);
    EXPECT_EQ(form.findChild<TGradientStrip*>(QStringLiteral("RzBackground2")), form.RzBackground2);

    // Shown first, since a window never shown is invisible anyway and the check after the click
    // would prove nothing.
    form.show();
    form.RzToolButton1->click();
    EXPECT_FALSE(form.isVisible());
}

TEST(FrmSetUpTest, ScreenshotShowsTheFrameTheGradientAndTheList) {
    SetUpScene scene;
    SetUpScene::AddKey(D2007);
    SetUpScene::AddKey(D7);
    TForm1 form(scene.Libraries());
    form.show();
    const QImage shot = form.grab().toImage();
    // Written to the working directory under a fixed name, so each run replaces the last picture.
    ASSERT_TRUE(shot.save(QStringLiteral("SetUpLsTools.png")));

    EXPECT_EQ(shot.size(), QSize(194, 130));
    // Columns 0 and 193 are the outermost of the 194, so these two check the frame on both sides,
    // well below the gradient.
    EXPECT_EQ(shot.pixelColor(0, 60), QColor(0, 88, 168));
    EXPECT_EQ(shot.pixelColor(193, 60), QColor(0, 88, 168));
    // Row 3 lies just above the strip, which starts at row 4.
    EXPECT_EQ(shot.pixelColor(100, 3), QColor(26, 146, 255));
    // The gradient strip runs from y 4 to 27 of the window, blue on the left;
    // its first pixel is a hair into the gradient.
    const QColor left = shot.pixelColor(2, 15);
    // Red is near zero here and cannot go below it, so an upper bound is enough; green and blue
    // get a margin on both sides.
    EXPECT_LE(left.red(), 2);
    EXPECT_NEAR(left.green(), 103, 2);
    EXPECT_NEAR(left.blue(), 196, 2);
    // Far to the right the strip must have faded to a light tone, whatever its exact colour;
    // lightness runs to 255.
    EXPECT_GT(shot.pixelColor(150, 15).lightness(), 200);
}

}  // namespace
