// The external tools without windows: the key rule, each change as it
// reaches the document's bytes, and the configuration that saves a change
// before anything follows it.

#include "addin/outtools/ToolKeys.h"
#include "addin/outtools/ToolsConfig.h"
#include "platform/xml/NativeXml.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <vector>

namespace {

using ToolKeys::TToolKey;

std::string Config(const std::string& tools, const char* style = "False") {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
           "<OutToolsCfg ListViewStyleLarge=\"" +
           std::string(style) + "\">" + tools + "</OutToolsCfg>\n";
}

std::vector<TExternalTool> WithKeys(std::initializer_list<const char*> keys) {
    std::vector<TExternalTool> tools;
    for (const char* key : keys) {
        tools.push_back({"T", "/t", key});
    }
    return tools;
}

TEST(ToolKeysTest, EachKeyBelongsToTheFirstToolThatShowsIt) {
    const TShortCut ctrlA = scCtrl | 'A';
    const TShortCut ctrlB = scCtrl | 'B';
    const struct {
        std::vector<TExternalTool> Tools;
        std::vector<TToolKey> Owners;
    } cases[] = {
        {{}, {}},
        {WithKeys({"", "无", "Nonsense"}), {}},
        {WithKeys({"Ctrl+A", "ctrl+a", "^A"}), {{ctrlA, 0}}},
        {WithKeys({"", "Ctrl+B", "Ctrl+A", "Ctrl+B"}), {{ctrlB, 1}, {ctrlA, 2}}},
        {WithKeys({"Shift+Ctrl+F5", "Ctrl+Shift+F5"}), {{scShift | scCtrl | 0x74, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolKeys::Owners(c.Tools), c.Owners);
    }
}

// Each change on the same file: name and key written in place, other
// attributes untouched, a missing one appended, a new tool last.
TEST(ToolChangeTest, ChangesReachTheDocumentAsTheFileStoresThem) {
    const std::string tools =
        R"(<OutTools ToolName="A" ToolPath=" /a " Extra="x" ShortCut="Ctrl+A"/>)"
        R"(<Other ToolPath="/b" ToolName="B"/>)";
    const struct {
        TToolChange Change;
        std::string After;
    } cases[] = {
        {TToolChange::Modify(0, {"N&\"", "/ignored", "F5"}),
         Config(R"(<OutTools ToolName="N&amp;&quot;" ToolPath=" /a " Extra="x" ShortCut="F5"/>)"
                R"(<Other ToolPath="/b" ToolName="B"/>)")},
        {TToolChange::Modify(1, {"C", "/ignored", ""}),
         Config(R"(<OutTools ToolName="A" ToolPath=" /a " Extra="x" ShortCut="Ctrl+A"/>)"
                R"(<Other ToolPath="/b" ToolName="C" ShortCut=""/>)")},
        {TToolChange::Add({"记事本", "/usr/bin/记事本", ""}),
         Config(tools + R"(<OutTools ToolName="记事本" ToolPath="/usr/bin/记事本" ShortCut=""/>)")},
        {TToolChange::Delete(0), Config(R"(<Other ToolPath="/b" ToolName="B"/>)")},
        {TToolChange::ViewStyle(true), Config(tools, "True")},
    };
    for (const auto& c : cases) {
        TNativeXml xml("OutToolsCfg");
        xml.ReadFromString(Config(tools));
        c.Change.ApplyTo(*xml.Root());
        EXPECT_EQ(xml.WriteToString(), c.After);
    }
}

TEST(ToolChangeTest, AnIndexThatNamesNoToolRaises) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(Config(R"(<OutTools ToolName="A"/>)"));
    for (const TToolChange& change :
         {TToolChange::Modify(1, {}), TToolChange::Delete(-1), TToolChange::Delete(1)}) {
        EXPECT_THROW(change.ApplyTo(*xml.Root()), Exception);
    }
    EXPECT_EQ(xml.Root()->NodeCount(), 1);
}

class ToolsConfigTest : public testing::Test {
protected:
    void Write(const std::string& text) const { TemporaryFolder::Put(File, text); }
    std::string Saved() const { return TemporaryFolder::Contents(File); }

    TemporaryFolder Folder;
    const std::string File = Folder.File("OutToolsCfg.cfg");
    TToolsConfig Tools{File};
};

TEST_F(ToolsConfigTest, AMissingFileIsAnEmptyDetailViewAndStaysMissing) {
    Tools.Load();
    EXPECT_TRUE(Tools.Tools().empty());
    EXPECT_FALSE(Tools.LargeIcons());
    EXPECT_EQ(Tools.Text(), Config(""));
    EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(ToolsConfigTest, EveryChildOfTheRootIsATool) {
    Write(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="Ctrl+A"/><X/>)", "yes"));
    Tools.Load();
    EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "Ctrl+A"}, {"", "", ""}}));
    EXPECT_TRUE(Tools.LargeIcons());
}

TEST_F(ToolsConfigTest, AFileThatDoesNotLoadRaisesAndLeavesNoTools) {
    Write("<OutToolsCfg><OutTools ToolName=\"A\"");
    EXPECT_THROW(Tools.Load(), Exception);
    EXPECT_TRUE(Tools.Tools().empty());
}

// Saved first, then the list follows and the listener hears of it.
TEST_F(ToolsConfigTest, ASavedChangeReachesTheListAndTheListener) {
    Tools.Load();
    std::vector<TToolChange::TKind> heard;
    std::vector<std::string> onDisk;
    Tools.OnChanged = [&](const TToolChange& change) {
        heard.push_back(change.Kind);
        onDisk.push_back(Saved());
    };
    Tools.Apply(TToolChange::Add({"A", "/a", "Ctrl+A"}));
    Tools.Apply(TToolChange::Add({"B", "/b", ""}));
    Tools.Apply(TToolChange::Modify(0, {"A2", "/x", "F5"}));
    Tools.Apply(TToolChange::Delete(1));
    Tools.Apply(TToolChange::ViewStyle(true));
    EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A2", "/a", "F5"}}));
    EXPECT_TRUE(Tools.LargeIcons());
    const std::string last =
        Config(R"(<OutTools ToolName="A2" ToolPath="/a" ShortCut="F5"/>)", "True");
    EXPECT_EQ(Saved(), last);
    using K = TToolChange::TKind;
    EXPECT_EQ(heard, (std::vector<K>{K::Add, K::Add, K::Modify, K::Delete, K::ViewStyle}));
    EXPECT_EQ(onDisk.back(), last);
}

TEST_F(ToolsConfigTest, TheStoredViewStyleSavesNothing) {
    Tools.Load();
    int heard = 0;
    Tools.OnChanged = [&heard](const TToolChange&) { ++heard; };
    Tools.Apply(TToolChange::ViewStyle(false));
    EXPECT_FALSE(std::filesystem::exists(File));
    EXPECT_EQ(heard, 0);
}

// A full disk: each kind of change fails at the save, and the file, the
// list, the document and the listener all stay as they were.
TEST_F(ToolsConfigTest, AFailedSaveChangesNothing) {
    const std::string config = Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)");
    for (const TToolChange& change :
         {TToolChange::Add({"B", "/b", "F6"}), TToolChange::Modify(0, {"Z", "/a", "F7"}),
          TToolChange::Delete(0), TToolChange::ViewStyle(true)}) {
        Write(config);
        Tools.Load();
        bool heard = false;
        Tools.OnChanged = [&heard](const TToolChange&) { heard = true; };
        {
            const FileSizeLimit full(16);
            EXPECT_THROW(Tools.Apply(change), Exception);
        }
        EXPECT_EQ(Saved(), config);
        EXPECT_EQ(Tools.Text(), config);
        EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "F5"}}));
        EXPECT_FALSE(Tools.LargeIcons());
        EXPECT_FALSE(heard);
    }
}

}  // namespace
