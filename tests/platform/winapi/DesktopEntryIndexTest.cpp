/*
 * Builds programs and desktop entry files on disk, indexes the data folders and asks for the icon
 * of one program. Each table row gives the entry files, the program and the icon expected. The
 * fixture writes programs and entries in SetUp, before the test body hands the folders to the
 * index. The rows pin down how an Exec line is matched to a program and which entry wins when
 * several match.
 */
#include "platform/winapi/DesktopEntryIndex.h"

#include "platform/winapi/XdgDirs.h"

#include "support/XdgScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "@" in a text stands for the scene's folder.
struct EntryFile {
    // Where a case has both, "home" entries take precedence over "share" ones.
    std::string dataFolder;
    // May hold a subfolder; vendor/tool.desktop counts as the same id as vendor-tool.desktop.
    std::string idPath;
    std::string text;
};

struct IndexCase {
    const char* name;
    std::vector<EntryFile> files;
    const char* program;  // below the scene's folder
    // Empty where the index must give no icon.
    const char* icon;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << c.name;
}

// `more` carries further key lines and brings its own line breaks, as in "NoDisplay=true\n".
std::string App(const std::string& exec, const std::string& icon, const std::string& more = "") {
    return XdgScene::Application(exec, icon, more);
}

// Between two bare runs the one in home wins, though z.desktop sorts after a.desktop. Within one
// folder a bare run beats one with arguments, and a field code does not count as an argument:
// "lstool %u" wins over "lstool --new-window". If there are just runs with arguments, their icon
// is used when they agree (one, two: same-icon) and none when they differ (one.py, two.py).
const IndexCase IndexCases[] = {
    {"NameFoundOnPath",
     {{"share", "tool.desktop", App("lstool %F", "tool-icon")}},
     "bin/lstool",
     "tool-icon"},
    {"AbsoluteQuotedPath",
     {{"share", "b.desktop", App("\"@/opt/My Tools/tool b\" %u", "b-icon")}},
     "opt/My Tools/tool b",
     "b-icon"},
    {"SymlinkMeetsItsTarget",
     {{"share", "link.desktop", App("lstool-link", "link-icon")}},
     "opt/real-tool",
     "link-icon"},
    {"FoundInSubfolder",
     {{"share", "vendor/tool.desktop", App("lstool", "sub-icon")}},
     "bin/lstool",
     "sub-icon"},
    {"NoDisplayStillCounts",
     {{"share", "tool.desktop", App("lstool", "quiet-icon", "NoDisplay=true\n")}},
     "bin/lstool",
     "quiet-icon"},
    {"HomeShadowsSameId",
     {{"share", "tool.desktop", App("lstool", "shared-icon")},
      {"home", "tool.desktop", App("lstool", "home-icon")}},
     "bin/lstool",
     "home-icon"},
    {"SubfolderIdShadowsDashedName",
     {{"share", "vendor/tool.desktop", App("lstool", "shared-icon")},
      {"home", "vendor-tool.desktop", App("lstool", "home-icon")}},
     "bin/lstool",
     "home-icon"},
    {"HiddenDeletesAndShadows",
     {{"share", "tool.desktop", App("lstool", "shared-icon")},
      {"home", "tool.desktop", App("lstool", "home-icon", "Hidden=true\n")}},
     "bin/lstool",
     ""},
    {"EarlierFolderWinsAcrossIds",
     {{"share", "a.desktop", App("lstool", "shared-icon")},
      {"home", "z.desktop", App("lstool", "home-icon")}},
     "bin/lstool",
     "home-icon"},
    {"BareRunBeatsArguments",
     {{"share", "a.desktop", App("lstool --new-window", "window-icon")},
      {"share", "b.desktop", App("lstool %u", "tool-icon")}},
     "bin/lstool",
     "tool-icon"},
    {"ArgumentsThatAgree",
     {{"share", "a.desktop", App("lstool one", "same-icon")},
      {"share", "b.desktop", App("lstool two", "same-icon")}},
     "bin/lstool",
     "same-icon"},
    {"ArgumentsInDispute",
     {{"share", "a.desktop", App("lstool one.py", "one-icon")},
      {"share", "b.desktop", App("lstool two.py", "two-icon")}},
     "bin/lstool",
     ""},
    {"NotAnApplication",
     {{"share", "tool.desktop",
       "[Desktop Entry]\nType=Link\nURL=file:///\nExec=lstool\nIcon=link-icon\n"}},
     "bin/lstool",
     ""},
    {"WithoutIcon",
     {{"share", "tool.desktop", "[Desktop Entry]\nType=Application\nExec=lstool\n"}},
     "bin/lstool",
     ""},
    {"NotADesktopFile",
     {{"share", "tool.desktop.bak", App("lstool", "tool-icon")}},
     "bin/lstool",
     ""},
    {"RelativeExecIgnored",
     {{"share", "tool.desktop", App("bin/lstool", "tool-icon")}},
     "bin/lstool",
     ""},
    {"NameNotOnPath",
     {{"share", "tool.desktop", App("real-tool", "tool-icon")}},
     "opt/real-tool",
     ""},
};

class DesktopEntryIndexTest : public testing::TestWithParam<IndexCase> {
protected:
    void SetUp() override {
        FScene.Program("bin/lstool");
        FScene.Program("opt/My Tools/tool b");
        // The link's name is found in bin while the real file lies in opt, so a lookup by name and
        // the program's own path differ.
        fs::create_symlink(FScene.Program("opt/real-tool"), FScene.Path("bin/lstool-link"));
        for (const EntryFile& file : GetParam().files) {
            std::string text = file.text;
            // Replaces one "@" a round and searches again from the start, which ends as long as
            // the root's own path has no "@".
            for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
                text.replace(at, 1, FScene.Root());
            }
            FScene.Entry(file.dataFolder, file.idPath, text);
        }
    }

    // Fresh for each case, since gtest makes a new fixture object every time.
    XdgScene FScene;
};

TEST_P(DesktopEntryIndexTest, FindsTheIconOfTheApplicationThatStartsTheProgram) {
    const TDesktopEntryIndex index(XdgDirs::DataDirs());
    // The index is asked with the resolved path. In SymlinkMeetsItsTarget that is opt/real-tool
    // while Exec names lstool-link, so the index has to resolve links on its side too. canonical
    // also throws for a missing file, so a mistyped program cannot pass as one without an icon.
    const std::string program = fs::canonical(FScene.Path(GetParam().program)).string();
    EXPECT_EQ(index.IconOf(program), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(Entries, DesktopEntryIndexTest, testing::ValuesIn(IndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopEntryIndexMissingTest, FoldersThatDoNotExistHoldNothing) {
    // A missing folder must neither throw nor yield an entry.
    const TDesktopEntryIndex index({"/nonexistent/lstest-data"});
    EXPECT_EQ(index.IconOf("/usr/bin/env"), "");
}

}  // namespace
