/*
 * Clicks the setup form's button while the hive cannot be written, or opens the form on one that
 * cannot be read, and checks the reported error, the button and what the hive holds afterwards. A
 * scene supplies the temporary hive and the libraries, and a recorder made before the form
 * collects errors and message boxes. In the write tests the hive is prepared first and broken just
 * before the click. The caption 开启 goes with registering and 禁止 with removing, and a failed click
 * must not change it.
 */
#include "setup/FrmSetUp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/winapi/AnsiQString.h"
#include "setup/SetUpScene.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

using namespace IdeKeys;

std::string Toggle(const TForm1& form) {
    return ToAnsi(form.RzButton1->text());
}

// The hive's size once `name` = `data` is written in `key`, measured on a copy.
std::uintmax_t SizeAfterWriting(const TempHive& hive, const std::string& key,
                                const std::string& name, const std::string& data) {
    // copy_file throws when its target exists, and the copy stays in the hive's folder, so this
    // works once per hive. LS_REGISTRY names the copy only while the value is written, which
    // leaves the real hive as it was.
    const std::string copy = hive.Folder() + "/measure.reg";
    std::filesystem::copy_file(hive.Path(), copy);
    ::setenv("LS_REGISTRY", copy.c_str(), 1);
    SetUpScene::SetValue(key, name, data);
    ::setenv("LS_REGISTRY", hive.Path().c_str(), 1);
    return std::filesystem::file_size(copy);
}

// Break may return any object, held as shared_ptr<void>, whose destructor undoes the damage; a
// null pointer means the damage lasts without one.
struct UnwritableCase {
    const char* Name;
    // Makes the hive unwritable; what it returns keeps it so while it lives.
    std::function<std::shared_ptr<void>(const TempHive& hive)> Break;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrmSetUpUnwritableHiveTest : public testing::TestWithParam<UnwritableCase> {};

TEST_P(FrmSetUpUnwritableHiveTest, AFailedWriteReachesTheErrorDisplayAndChangesNothing) {
    SetUpScene scene;
    scene.AddAllLibraries();
    SetUpScene::AddKey(D2007);
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());

    {
        // The block lifts a size limit right after the click, before the results are checked.
        const auto broken = GetParam().Break(scene.Hive());
        form.RzButton1->click();
    }

    EXPECT_THAT(boxes.Errors, ElementsAre("Failed to set data for 'LsIDETools_2007'"));
    EXPECT_THAT(boxes.Boxes, IsEmpty());
    EXPECT_EQ(Toggle(form), "开启");
}

INSTANTIATE_TEST_SUITE_P(
    Hives, FrmSetUpUnwritableHiveTest,
    testing::Values(
        // The hive's folder became a regular file: the Experts key cannot be created.
        UnwritableCase{"FolderIsAFile",
                       [](const TempHive& hive) {
                           // The folder must go before a file can take its name. The change is on
                           // disk and needs no object to keep it, hence the null pointer.
                           std::filesystem::remove_all(hive.Folder());
                           std::ofstream(hive.Folder()) << "not a folder";
                           return nullptr;
                       }},
        // The key can be created but no value stored.
        UnwritableCase{"NoRoomForTheValue",
                       [](const TempHive& hive) {
                           // The key is stored before the size is taken, so the cap equals the
                           // hive with the key but without the value, and adding the value goes
                           // past it.
                           SetUpScene::AddKey(D2007Experts);
                           return std::make_shared<FileSizeLimit>(
                               std::filesystem::file_size(hive.Path()));
                       }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.Name; });

TEST(FrmSetUpFailureTest, ValuesWrittenBeforeAFailureStayAndTheNextClickFindsItsKeys) {
    SetUpScene scene;
    scene.AddAllLibraries();
    SetUpScene::AddKey(D2010Experts);
    SetUpScene::AddKey(D2007Experts);
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    const std::string path2010 = scene.Libraries() + "LsIDETools_2010.so";
    {
        // Room for the first value only.
        FileSizeLimit limit(
            SizeAfterWriting(scene.Hive(), D2010Experts, "LsIDETools_2010", path2010));
        // The first value brings the hive exactly to the cap and the second would pass it. The
        // size was measured as an argument of the limit's constructor, so before the cap was in
        // force.
        form.RzButton1->click();
    }
    EXPECT_THAT(boxes.Errors, ElementsAre("Failed to set data for 'LsIDETools_2007'"));
    EXPECT_THAT(boxes.Boxes, IsEmpty());
    // The caption stays although the 2010 value is stored, so the next click registers again
    // instead of removing.
    EXPECT_EQ(Toggle(form), "开启");
    EXPECT_THAT(SetUpScene::Value(D2010Experts, "LsIDETools_2010"), Optional(path2010));
    EXPECT_EQ(SetUpScene::Value(D2007Experts, "LsIDETools_2007"), std::nullopt);

    form.RzButton1->click();
    EXPECT_THAT(SetUpScene::Value(D2007Experts, "LsIDETools_2007"),
                Optional(scene.Libraries() + "LsIDETools_2007.so"));
    // A path resolved below the Experts key used in the failed click, instead of from the top,
    // would have created this key.
    EXPECT_FALSE(SetUpScene::KeyExists(D2007Experts + "\\Software"));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    // Both versions are listed, 2010 too, although its value was already there before the second
    // click.
    EXPECT_EQ(boxes.Boxes[0].Text, "安装成功\r\nDelphi2010\r\nDelphi2007\r\n");
}

TEST(FrmSetUpFailureTest, AFailedRemovalIsReportedInsteadOfCancelled) {
    SetUpScene scene;
    // Stored before the form is constructed, so that the form starts in the state in which a click
    // removes.
    SetUpScene::SetValue(D7Experts, "LsIDETools_7", "/opt/ls/LsIDETools_7.so");
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    {
        // With a cap of 0 not one byte can be written to a file, so even a hive made smaller by
        // the removal cannot be stored.
        FileSizeLimit limit(0);
        form.RzButton1->click();
    }
    EXPECT_THAT(boxes.Errors, ElementsAre("Failed to delete value 'LsIDETools_7'"));
    EXPECT_THAT(boxes.Boxes, IsEmpty());
    EXPECT_EQ(Toggle(form), "禁止");
    EXPECT_THAT(SetUpScene::Value(D7Experts, "LsIDETools_7"),
                Optional(std::string("/opt/ls/LsIDETools_7.so")));
}

// Registered decides what the click attempts: a removal if the value exists, a registration if
// not. Toggle is the caption that must still be there afterwards.
struct ReadOnlyCase {
    const char* Name;
    bool Registered;
    const char* Toggle;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.Name;
}

class FrmSetUpReadOnlyHiveTest : public testing::TestWithParam<ReadOnlyCase> {};

// A hive without write permission (chmod 444) is kept as it is, for root
// too; the error display says why and the button stays as it was.
TEST_P(FrmSetUpReadOnlyHiveTest, TheClickIsRefusedByNameAndChangesNothing) {
    SetUpScene scene;
    scene.AddAllLibraries();
    SetUpScene::AddKey(D7);
    if (GetParam().Registered) {
        SetUpScene::SetValue(D7Experts, "LsIDETools_7", scene.Libraries() + "LsIDETools_7.so");
    }
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());
    // Taken once the scene and the form are complete, so a difference later can come only from the
    // click.
    const std::string before = scene.Hive().Bytes();
    const auto readOnly = std::filesystem::perms(0444);
    std::filesystem::permissions(scene.Hive().Path(), readOnly);

    form.RzButton1->click();

    EXPECT_THAT(boxes.Errors, ElementsAre("Cannot create file \"" + scene.Hive().Path() +
                                          "\". The file is read-only"));
    EXPECT_THAT(boxes.Boxes, IsEmpty());
    EXPECT_EQ(Toggle(form), GetParam().Toggle);
    EXPECT_EQ(scene.Hive().Bytes(), before);
    // Equal bytes alone would not reveal a hive replaced by a new file with other permissions.
    EXPECT_EQ(std::filesystem::status(scene.Hive().Path()).permissions(), readOnly);
}

INSTANTIATE_TEST_SUITE_P(Clicks, FrmSetUpReadOnlyHiveTest,
                         testing::Values(ReadOnlyCase{"Register", false, "开启"},
                                         ReadOnlyCase{"Remove", true, "禁止"}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) {
                             return info.param.Name;
                         });

TEST(FrmSetUpFailureTest, AnUnreadableHiveAtStartIsShownAndLeavesTheButtonOff) {
    SetUpScene scene;
    // The text is spoilt before the form is constructed, because this test is about the read at
    // its start.
    scene.Hive().SetText("not a registry file\n");
    MessageBoxRecorder boxes;
    TForm1 form(scene.Libraries());

    ASSERT_EQ(boxes.Errors.size(), 1u);
    EXPECT_FALSE(form.RzButton1->isEnabled());
    // Just the heading is left, with no version listed under it.
    EXPECT_EQ(ToAnsi(form.Label1->text()), "  检测列表：");
}

}  // namespace
