/*
 * Drives TRegistry against a real hive file and checks both what the class answers and what the
 * file then holds. TempHive provides the file, a TRegistry opens a key and works on its values,
 * and a second instance or the hive's text confirms the result. Every test declares the hive
 * before the registry, so the registry is destroyed first. Names and data go in as ANSI (GBK)
 * literals, while the hive's text is UTF-8, so expected text with Chinese in it passes through
 * AnsiToUtf8 first.
 */
#include "platform/winapi/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/HiveFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* Experts = "Software\\Borland\\BDS\\5.0\\Experts";

// Turns a thrown ERegistryException into its text so that a test can compare the exact message. An
// exception of another type passes through and fails the test, and the fixed text for no exception
// cannot be mistaken for an empty message.
std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryException& error) {
        return error.Message();
    }
    return "(nothing thrown)";
}

TEST(RegistryTest, KeysAndValuesSurviveInTheFileWithGbkNames) {
    TempHive hive;
    {
        // The inner block ends this instance before the file is examined and read again through a
        // new one.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("Software\\青岚\\工具", true));
        registry.WriteString("路径", "/opt/青岚/LsIDETools_7.so");
        registry.WriteString("", "默认");
        registry.WriteString("Plain", "text");
    }
    // Each missing parent gets a section of its own, parents first. Values stay in the order they
    // were written, and the value with the empty name is stored as @.
    EXPECT_EQ(hive.Text(), CodePage::AnsiToUtf8("Windows Registry Editor Version 5.00\r\n\r\n"
                                                "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                                                "[HKEY_CURRENT_USER\\Software\\青岚]\r\n\r\n"
                                                "[HKEY_CURRENT_USER\\Software\\青岚\\工具]\r\n"
                                                "\"路径\"=\"/opt/青岚/LsIDETools_7.so\"\r\n"
                                                "@=\"默认\"\r\n"
                                                "\"Plain\"=\"text\"\r\n\r\n"));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\青岚\\工具", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\青岚\\工具");
    // The names come back in the order of the file, not sorted, with the default value listed
    // under its empty name.
    EXPECT_THAT(registry.GetValueNames(), ElementsAre("路径", "", "Plain"));
    EXPECT_EQ(registry.ReadString("路径"), "/opt/青岚/LsIDETools_7.so");
    EXPECT_EQ(registry.ReadString(""), "默认");
}

// One lookup case: Stored creates the key and the value, Asked looks them up, and Same tells
// whether both must mean the same name. Name becomes the suffix of the test's name, so it has to
// be unique and made of letters, digits or underscores.
struct NamePair {
    const char* Name;
    const char* Stored;
    const char* Asked;
    bool Same;
};

class RegistryNameCaseTest : public testing::TestWithParam<NamePair> {};

TEST_P(RegistryNameCaseTest, LooksUpWithoutRegardToCaseAndKeepsTheCreatedCase) {
    TempHive hive;
    TRegistry registry;
    // Stored names both the key and a value in it, so a single pair covers both kinds of lookup.
    ASSERT_TRUE(registry.OpenKey(std::string("Software\\") + GetParam().Stored, true));
    registry.WriteString(GetParam().Stored, "first");

    TRegistry other;
    // The parent is asked for in capitals, so case must be ignored in each part of the path, not
    // just the last.
    EXPECT_EQ(other.KeyExists(std::string("SOFTWARE\\") + GetParam().Asked), GetParam().Same);
    ASSERT_TRUE(other.OpenKey("software", false));
    EXPECT_EQ(other.OpenKey(GetParam().Asked, false), GetParam().Same);
    // Overwrites or adds, depending on the pair. Stored "Experts" with Asked "EXPERTS" leaves one
    // value holding "second"; with Asked "Expert" there are two, and the first still holds
    // "first".
    registry.WriteString(GetParam().Asked, "second");

    EXPECT_EQ(registry.ReadString(GetParam().Stored), GetParam().Same ? "second" : "first");
    if (GetParam().Same) {
        // Overwriting through another spelling keeps the spelling of the first write.
        EXPECT_THAT(registry.GetValueNames(), ElementsAre(GetParam().Stored));
    } else {
        EXPECT_THAT(registry.GetValueNames(), ElementsAre(GetParam().Stored, GetParam().Asked));
    }
    EXPECT_THAT(hive.Text(), HasSubstr("[HKEY_CURRENT_USER\\Software\\" +
                                       CodePage::AnsiToUtf8(GetParam().Stored) + "]"));
}

// Folding single ASCII bytes would satisfy the plain Latin pairs but miss the Greek and full-width
// ones, and it would wrongly merge the last pair. The comparison has to work on whole GBK
// characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryNameCaseTest,
    testing::Values(NamePair{"UpperCase", "Experts", "EXPERTS", true},
                    NamePair{"LowerCase", "Experts", "experts", true},
                    NamePair{"ShorterName", "Experts", "Expert", false},
                    NamePair{"Greek", "Αβ", "αΒ", true},               // Greek
                    NamePair{"FullWidthLatin", "Ａ工", "ａ工", true},  // full-width Latin
                    // Trail bytes 'A' and 'a': two different characters.
                    NamePair{"GbkTrailBytesOfDifferentCase", "淎", "渁", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RegistryTest, OpenKeyWithoutCreateOnAMissingKeyChangesNothing) {
    TempHive hive;
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(Experts, false));
    // A failed open must not even leave an empty hive behind.
    EXPECT_FALSE(std::filesystem::exists(hive.Folder() + "/HKCU.reg"));
    EXPECT_EQ(registry.CurrentPath(), "");

    ASSERT_TRUE(registry.OpenKey("Software", true));
    // The failed relative open leaves Software as the current key, and the parent Borland is not
    // created on the way.
    EXPECT_FALSE(registry.OpenKey("Borland\\BDS", false));
    EXPECT_EQ(registry.CurrentPath(), "Software");
    EXPECT_FALSE(registry.KeyExists("Borland"));
}

TEST(RegistryTest, OpenKeyCreatesParentsAndResolvesRelativeAndRootPaths) {
    TempHive hive;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Experts, true));
    // A single leading or trailing backslash does not change which key is meant. The temporary
    // TRegistry has no open key, so the paths without a leading backslash resolve from the root
    // too.
    for (const char* key : {"Software", "Software\\Borland", "Software\\Borland\\BDS",
                            "\\Software\\Borland\\BDS\\5.0\\", Experts}) {
        EXPECT_TRUE(TRegistry().KeyExists(key)) << key;
    }

    // Without a leading backslash the path continues below the open key, here Experts.
    ASSERT_TRUE(registry.OpenKey("Sub\\Deeper", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Borland\\BDS\\5.0\\Experts\\Sub\\Deeper");
    EXPECT_TRUE(registry.KeyExists("\\Software\\Borland"));
    // With a key open this asks for Software below Experts\Sub\Deeper, which does not exist. The
    // leading backslash in the line before makes the search start at the root.
    EXPECT_FALSE(registry.KeyExists("Software\\Borland"));

    ASSERT_TRUE(registry.OpenKey("\\Software\\Borland", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Borland");

    registry.CloseKey();
    // With no key open, the path that failed above resolves from the root again.
    EXPECT_TRUE(registry.KeyExists("Software\\Borland"));
    EXPECT_EQ(registry.CurrentPath(), "");
}

TEST(RegistryTest, KeyNamesTheFileCannotHoldAreRefused) {
    TempHive hive;
    TRegistry registry;
    // An empty name between two backslashes, a line break within a name, and more than one leading
    // backslash. Only one leading backslash is taken as the root mark.
    for (const char* key : {"Software\\\\Borland", "Software\\Line\nBreak", "\\\\\\Software"}) {
        EXPECT_FALSE(registry.OpenKey(key, true)) << key;
        EXPECT_FALSE(registry.KeyExists(key)) << key;
    }
    // The refusal comes before anything is stored, although creation was asked for.
    EXPECT_FALSE(std::filesystem::exists(hive.Path()));
}

TEST(RegistryTest, KeysDeeperThanWindowsAllowsAreRefusedAndNothingIsWritten) {
    TempHive hive;
    // Builds a path of the given number of names: 1 gives "Software", 3 gives "Software\k\k".
    // HKEY_CURRENT_USER is not counted.
    auto path = [](std::size_t levels) {
        std::string key = "Software";
        for (std::size_t level = 1; level < levels; ++level) {
            key += "\\k";
        }
        return key;
    };
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(path(RegHive::MaxDepth + 1), true));
    EXPECT_FALSE(std::filesystem::exists(hive.Path()));
    ASSERT_TRUE(registry.OpenKey(path(RegHive::MaxDepth), true));
    // The limit applies to the full path, so a single relative name is refused once the open key
    // is at the maximum depth. The open key stays as it was.
    EXPECT_FALSE(registry.OpenKey("k", true));
    EXPECT_EQ(registry.CurrentPath(), path(RegHive::MaxDepth));

    // A hive nested 50,000 deep by hand is malformed where the key starts.
    const std::string deep =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + path(50000) + "]\n";
    // Replaces the file while the registry has a key open. The calls below must notice the new
    // content instead of going on with what was read earlier.
    hive.SetText(deep);
    const std::string malformed = "Registry file '" + hive.Path() +
                                  "' is malformed at line 3: keys nested deeper than 512 levels";
    EXPECT_EQ(Message([&] { registry.OpenKey("\\Software", false); }), malformed);
    EXPECT_EQ(Message([&] { registry.WriteString("v", "d"); }), malformed);
    EXPECT_EQ(hive.Text(), deep);
}

// 淺 is 0x9C 0x5C in GBK: its trail byte is a backslash.
TEST(RegistryTest, GbkTrailByteBackslashDoesNotSplitAKey) {
    TempHive hive;
    TRegistry registry;
    // Splitting at every 0x5C byte would cut the first character in half and create two keys
    // instead of one.
    ASSERT_TRUE(registry.OpenKey("Software\\淺色", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\淺色");
    EXPECT_THAT(hive.Text(),
                HasSubstr(CodePage::AnsiToUtf8("[HKEY_CURRENT_USER\\Software\\淺色]")));
}

TEST(RegistryTest, DeleteValueRemovesOnlyThatValue) {
    TempHive hive;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Experts, true));
    registry.WriteString("LsIDETools_2007", "a");
    registry.WriteString("Other", "b");

    // The name differs in case from the one written, so deletion follows the same matching as
    // lookup.
    EXPECT_TRUE(registry.DeleteValue("lsidetools_2007"));
    EXPECT_FALSE(registry.ValueExists("LsIDETools_2007"));
    // A missing value reads as an empty string without an exception; ValueExists is what tells it
    // from a value that is empty.
    EXPECT_EQ(registry.ReadString("LsIDETools_2007"), "");
    EXPECT_FALSE(registry.DeleteValue("LsIDETools_2007"));
    EXPECT_THAT(registry.GetValueNames(), ElementsAre("Other"));
    // The empty path stands for the open key itself, which outlives the deleted value.
    EXPECT_TRUE(registry.KeyExists(""));
}

TEST(RegistryTest, WithoutAnOpenKeyThereAreNoValuesAndWritingFails) {
    TempHive hive;
    TRegistry registry;
    // Without an open key, reading and deleting quietly find nothing. Only WriteString raises,
    // since its data would otherwise be lost unnoticed.
    EXPECT_FALSE(registry.ValueExists("x"));
    EXPECT_EQ(registry.ReadString("x"), "");
    EXPECT_FALSE(registry.DeleteValue("x"));
    EXPECT_TRUE(registry.GetValueNames().empty());
    EXPECT_EQ(Message([&] { registry.WriteString("LsIDETools_7", "v"); }),
              "Failed to set data for 'LsIDETools_7'");
    EXPECT_FALSE(std::filesystem::exists(hive.Path()));
}

TEST(RegistryTest, DataRoundTripsWhateverItHolds) {
    TempHive hive;
    // Data that is hard to store in a quoted line: trailing backslashes, quotes, line breaks, a
    // NUL, a GBK character ending in a backslash byte, and outer blanks. The NUL entry passes its
    // length of 10, because building it from the pointer alone would stop after "nul".
    const std::string data[] = {
        "",
        "C:\\Program Files\\Borland\\",
        "say \"hi\"",
        "\\\"",
        "first line\r\nsecond line\n",
        std::string("nul\0inside", 10),
        "淺\\淺",
        " padded\t",
    };
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Data", true));
    for (std::size_t i = 0; i < std::size(data); ++i) {
        registry.WriteString("v" + std::to_string(i), data[i]);
    }
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\Data", false));
    for (std::size_t i = 0; i < std::size(data); ++i) {
        EXPECT_EQ(reader.ReadString("v" + std::to_string(i)), data[i]) << i;
    }
    // Backslashes and quotes are escaped in the file. In v1 the last backslash has to be doubled,
    // or it would escape the closing quote.
    EXPECT_THAT(hive.Text(), HasSubstr("\"v1\"=\"C:\\\\Program Files\\\\Borland\\\\\"\r\n"
                                       "\"v2\"=\"say \\\"hi\\\"\"\r\n"));
}

TEST(RegistryTest, ValueNamesWithLineBreaksCannotBeWritten) {
    TempHive hive;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software", true));
    // Unlike data, a name with a line break is refused, and the message quotes it unchanged.
    EXPECT_EQ(Message([&] { registry.WriteString("a\nb", "v"); }), "Failed to set data for 'a\nb'");
    EXPECT_TRUE(registry.GetValueNames().empty());
}

TEST(RegistryTest, MalformedHiveIsReportedWithPathAndLineAndLeftAlone) {
    TempHive hive;
    // The single backslash in C:\dir stands on the fourth line, counting the blank second one, and
    // that is the line the message must name.
    const std::string malformed =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n"
        "\"Path\"=\"C:\\dir\"\n";
    hive.SetText(malformed);
    const std::string expected = "Registry file '" + hive.Path() +
                                 "' is malformed at line 4: a backslash in quotes must be doubled";

    TRegistry registry;
    EXPECT_EQ(Message([&] { registry.KeyExists("Software"); }), expected);
    EXPECT_EQ(Message([&] { registry.OpenKey("Software", false); }), expected);
    // Asking for creation does not permit replacing a hive that cannot be parsed.
    EXPECT_EQ(Message([&] { registry.OpenKey("Software\\New", true); }), expected);
    EXPECT_EQ(hive.Text(), malformed);
}

TEST(RegistryTest, WriteToAHiveChangedToMalformedIsReportedAndStoresNothing) {
    TempHive hive;
    TRegistry registry;
    // The key is opened while the hive is still valid, so the errors below come from calls that
    // look at the file again.
    ASSERT_TRUE(registry.OpenKey("Software", true));
    const std::string malformed = "REGEDIT4\n";
    hive.SetText(malformed);

    EXPECT_THAT(Message([&] { registry.WriteString("v", "d"); }), HasSubstr("at line 1"));
    EXPECT_THAT(Message([&] { registry.DeleteValue("v"); }), HasSubstr("at line 1"));
    EXPECT_THAT(Message([&] { registry.ReadString("v"); }), HasSubstr("at line 1"));
    EXPECT_EQ(hive.Text(), malformed);
}

TEST(RegistryTest, HiveUnderARegularFileCannotBeCreated) {
    TempHive hive;
    // A regular file takes the place of a parent folder, so no folder and no hive can be created
    // beneath it.
    std::ofstream(hive.Folder() + "/file") << "x";
    ::setenv("LS_REGISTRY", (hive.Folder() + "/file/LsIDETools/HKCU.reg").c_str(), 1);

    TRegistry registry;
    // An unreachable path counts as a hive without keys, not as an error. Creating the key then
    // returns false, and writing fails as it does with no key open.
    EXPECT_FALSE(registry.KeyExists(Experts));
    EXPECT_FALSE(registry.OpenKey(Experts, true));
    EXPECT_EQ(Message([&] { registry.WriteString("LsIDETools_2007", "v"); }),
              "Failed to set data for 'LsIDETools_2007'");
}

// The Experts key open, with one value, and the hive's bytes then.
class RegistryWithAValueTest : public testing::Test {
protected:
    // Uses EXPECT_TRUE because ASSERT macros return from the function and do not compile in a
    // constructor.
    RegistryWithAValueTest() {
        EXPECT_TRUE(Registry.OpenKey(Experts, true));
        Registry.WriteString("Kept", "1");
        Before = Hive.Bytes();
    }

    // Members are constructed in this order, so the hive is in place before the registry.
    TempHive Hive;
    TRegistry Registry;
    std::string Before;
};

TEST_F(RegistryWithAValueTest, FailedStoreRaisesAndKeepsTheOldHive) {
    // Stays in force to the end of the test, so each change below fails while storing.
    const FileSizeLimit fullDisk(0);

    EXPECT_EQ(Message([&] { Registry.WriteString("LsIDETools_2007", "v"); }),
              "Failed to set data for 'LsIDETools_2007'");
    // WriteString raises when the store fails, while DeleteValue and OpenKey return false.
    EXPECT_FALSE(Registry.DeleteValue("Kept"));
    EXPECT_FALSE(Registry.OpenKey("New", true));
    // Writing straight into the hive would have cut it short at the failure; the old bytes must
    // survive whole.
    EXPECT_EQ(Hive.Bytes(), Before);
}

// Every change says why it is refused, while reading goes on; the file
// keeps its bytes and its mode.
TEST_F(RegistryWithAValueTest, AHiveWithoutWritePermissionRefusesEveryChangeByName) {
    const auto readOnly = std::filesystem::perms(0444);
    std::filesystem::permissions(Hive.Path(), readOnly);
    const std::string refusal = "Cannot create file \"" + Hive.Path() + "\". The file is read-only";

    EXPECT_EQ(Message([&] { Registry.WriteString("LsIDETools_2007", "v"); }), refusal);
    // Here DeleteValue and OpenKey raise as well, unlike after a failed store, so that the caller
    // learns the reason.
    EXPECT_EQ(Message([&] { Registry.DeleteValue("Kept"); }), refusal);
    EXPECT_EQ(Message([&] { Registry.OpenKey("New", true); }), refusal);
    EXPECT_EQ(Registry.CurrentPath(), Experts);
    EXPECT_EQ(Registry.ReadString("Kept"), "1");
    // Deleting a value that does not exist changes nothing, so it returns false without the
    // refusal.
    EXPECT_FALSE(Registry.DeleteValue("Missing"));
    EXPECT_EQ(Hive.Bytes(), Before);
    EXPECT_EQ(std::filesystem::status(Hive.Path()).permissions(), readOnly);
}

TEST(RegistryTest, LeftoverTemporaryFileOfAKilledWriterIsIgnoredAndRemoved) {
    TempHive hive;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software", true));
    // Taken once the hive exists, so that any further name in the folder is a leftover.
    const auto entries = TemporaryFolder::EntryNames(hive.Folder());
    ASSERT_TRUE(KilledPastFileSize(16, [&] { registry.WriteString("v", "partly written"); }));
    // Makes sure the killed writer really left something; otherwise the checks below would prove
    // nothing.
    ASSERT_NE(TemporaryFolder::EntryNames(hive.Folder()), entries);

    EXPECT_TRUE(registry.KeyExists(""));
    EXPECT_FALSE(registry.ValueExists("v"));
    // The next successful write also clears the leftover away, as the last comparison of the
    // folder shows.
    registry.WriteString("v", "d");
    EXPECT_EQ(registry.ReadString("v"), "d");
    EXPECT_EQ(TemporaryFolder::EntryNames(hive.Folder()), entries);
}

TEST(RegistryTest, OtherValueTypesAreKeptButNotReadAsStrings) {
    TempHive hive;
    hive.SetText(
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n"
        "\"Count\"=dword:0000002a\n\n");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software", false));
    EXPECT_TRUE(registry.ValueExists("Count"));
    // The value exists, yet reading it raises, so a caller can tell a wrong type from a missing
    // value.
    EXPECT_EQ(Message([&] { registry.ReadString("Count"); }), "Invalid data type for 'Count'");

    // Adding a string rewrites the whole file, so the dword line has to come through unchanged and
    // in its place.
    registry.WriteString("Name", "n");
    EXPECT_EQ(hive.Text(),
              "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n"
              "\"Count\"=dword:0000002a\r\n\"Name\"=\"n\"\r\n\r\n");
    // The hand-written UTF-8 file is now in regedit's form.
    EXPECT_EQ(hive.Bytes().substr(0, 4), std::string("\xFF\xFEW\0", 4));
    // Writing a string replaces the dword together with its type, so reading it no longer raises.
    registry.WriteString("Count", "now a string");
    EXPECT_EQ(registry.ReadString("Count"), "now a string");
}

TEST(RegistryTest, StringValuesComeWithTheirDataInOrderAndOtherTypesAreLeftOut) {
    TempHive hive;
    hive.SetText(
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software]\n"
        "\"B\"=\"b.so\"\n\"Count\"=dword:0000002a\n\"Empty\"=\"\"\n@=\"default\"\n\n");
    TRegistry registry;
    // With no key open the list is empty, not an error.
    EXPECT_TRUE(registry.GetStringValues().empty());
    ASSERT_TRUE(registry.OpenKey("Software", false));
    std::vector<std::pair<std::string, std::string>> values;
    for (const TRegistryString& value : registry.GetStringValues()) {
        values.emplace_back(value.Name, value.Data);
    }
    // Count is skipped for its type, but Empty stays: a string without characters is still a
    // string.
    EXPECT_THAT(values, ElementsAre(std::pair<std::string, std::string>{"B", "b.so"},
                                    std::pair<std::string, std::string>{"Empty", ""},
                                    std::pair<std::string, std::string>{"", "default"}));
}

}  // namespace
