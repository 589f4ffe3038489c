// The external tools without windows: the key rule, each change as it
// reaches the document's bytes, and the configuration that saves a change
// before anything follows it.

#include "addin/outtools/ToolKeys.h"
#include "addin/outtools/ToolsConfig.h"
#include "platform/xml/NativeXml.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace {

using ToolKeys::TToolKey;

// Serves both as input and as the exact bytes to expect, so the declaration, the line breaks and
// the attribute order matter. The style is written as text because the tests also need a spelling
// such as "yes".
std::string Config(const std::string& tools, const char* style = "False") {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
           "<OutToolsCfg ListViewStyleLarge=\"" +
           std::string(style) + "\">" + tools + "</OutToolsCfg>\n";
}

// The keys of tools whose hotkey texts are these.
std::vector<TShortCut> WithKeys(std::initializer_list<const char*> texts) {
    std::vector<TShortCut> keys;
    for (const char* text : texts) {
        // A text that gives no key still takes its place in the list, so positions here stay the
        // positions of the tools.
        keys.push_back(TExternalTool{"T", "/t", text}.Key());
    }
    return keys;
}

TEST(ToolKeysTest, EachKeyBelongsToTheFirstToolThatShowsIt) {
    const TShortCut ctrlA = scCtrl | 'A';
    const TShortCut ctrlB = scCtrl | 'B';
    const struct {
        std::vector<TShortCut> Keys;
        // Pairs a key with the position of the tool that owns it. For "", Ctrl+B, Ctrl+A, Ctrl+B
        // the owners are 1 for Ctrl+B and 2 for Ctrl+A, in the order of the tools. Tool 3 comes
        // too late and gets nothing, and the empty text at 0 still counts as a position.
        std::vector<TToolKey> Owners;
    } cases[] = {
        {{}, {}},
        {WithKeys({"", "无", "Nonsense"}), {}},
        {WithKeys({"Ctrl+A", "ctrl+a", "^A"}), {{ctrlA, 0}}},
        {WithKeys({"", "Ctrl+B", "Ctrl+A", "Ctrl+B"}), {{ctrlB, 1}, {ctrlA, 2}}},
        {WithKeys({"Shift+Ctrl+F5", "Ctrl+Shift+F5"}), {{scShift | scCtrl | 0x74, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToolKeys::Owners(c.Keys), c.Owners);
    }
}

// Each change on the same file: name and key written in place, other
// attributes untouched, a missing one appended, a new tool last.
TEST(ToolChangeTest, ChangesReachTheDocumentAsTheFileStoresThem) {
    // The spaces around /a and the unknown attribute must survive a change. The second element has
    // another name and another attribute order, and is a tool all the same.
    const std::string tools =
        R"(<OutTools ToolName="A" ToolPath=" /a " Extra="x" ShortCut="Ctrl+A"/>)"
        R"(<Other ToolPath="/b" ToolName="B"/>)";
    const struct {
        // A Modify carries a path too, but the path in the file stays: "/ignored" appears in no
        // result. An empty hotkey is still written, so the second tool gains ShortCut="" at its
        // end.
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
        // A fresh document for each case keeps one change from building on another.
        xml.ReadFromString(Config(tools));
        c.Change.ApplyTo(*xml.Root());
        EXPECT_EQ(xml.WriteToString(), c.After);
    }
}

// A tool without parameters, folder, output or input keeps the bytes it
// always had; set, they follow the hotkey, and cleared, they leave no
// attribute behind.
TEST(ToolChangeTest, OptionalAttributesAreWrittenOnlyWhenSet) {
    // The hotkey attribute is written even when empty, unlike the parameters, folder, output and
    // input.
    const std::string plain = R"(<OutTools ToolName="A" ToolPath="/a" ShortCut=""/>)";
    // The delimiter x is needed because the text itself contains a parenthesis followed by a
    // quote, after $PATH($EDNAME, which would end a plain raw string there.
    const std::string set =
        R"x(<OutTools ToolName="A" ToolPath="/a" ShortCut="" Parameters="&quot;$EDNAME&quot; -n" WorkDir="$PATH($EDNAME)"/>)x";
    // An attribute that is already there and empty stays, since the change brings no other value
    // for it. Only the missing hotkey is added, after it.
    const std::string handEmpty = R"(<OutTools ToolName="A" ToolPath="/a" Parameters=""/>)";
    const TExternalTool withBoth{"A", "/a", "", "\"$EDNAME\" -n", "$PATH($EDNAME)"};
    const struct {
        std::string Before;
        // Modify sets the optional values as a whole: one that is empty in the change is taken out
        // of the file. From both set to only "/w", Parameters goes and WorkDir is rewritten.
        TToolChange Change;
        std::string After;
    } cases[] = {
        {"", TToolChange::Add({"A", "/a", ""}), plain},
        {"", TToolChange::Add(withBoth), set},
        {plain, TToolChange::Modify(0, withBoth), set},
        {set, TToolChange::Modify(0, {"A", "/a", ""}), plain},
        {set, TToolChange::Modify(0, {"A", "/a", "", "", "/w"}),
         R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="" WorkDir="/w"/>)"},
        {handEmpty, TToolChange::Modify(0, {"A", "/a", ""}),
         R"(<OutTools ToolName="A" ToolPath="/a" Parameters="" ShortCut=""/>)"},
        {plain, TToolChange::Modify(0, {"A", "/a", "", "-", "", "replace", "selection"}),
         R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="" Parameters="-" Output="replace" Input="selection"/>)"},
        {R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="" Output="ignore" Input="selection"/>)",
         TToolChange::Modify(0, {"A", "/a", ""}), plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.After);
        TNativeXml xml("OutToolsCfg");
        xml.ReadFromString(Config(c.Before));
        c.Change.ApplyTo(*xml.Root());
        EXPECT_EQ(xml.WriteToString(), Config(c.After));
    }
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(Config(set));
    // The escaped quotes in the file have to come back as plain ones, so that a tool read from the
    // file equals the one that was written.
    EXPECT_EQ(TExternalTool::ReadFrom(*xml.Root()->Nodes(0)), withBoth);
}

// What the file says is kept as it stands; what is not a known word acts
// as the default.
TEST(ExternalToolTest, OutputAndInputReadAsTheirWordsAnyCase) {
    using TOutput = TExternalTool::TOutput;
    // Case does not matter, but the whole word does: "replace " with its trailing space and
    // "selected" are both unknown, and fall back to Messages and no selection.
    const struct {
        const char* Output;
        const char* Input;
        TOutput Kind;
        bool Selection;
    } cases[] = {
        {"", "", TOutput::Messages, false},
        {"messages", "none", TOutput::Messages, false},
        {"Replace", "SELECTION", TOutput::Replace, true},
        {"ignore", "selection", TOutput::Ignore, true},
        {"replace ", "selected", TOutput::Messages, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Output) + "/" + c.Input);
        const TExternalTool tool{"A", "/a", "", "", "", c.Output, c.Input};
        EXPECT_EQ(tool.OutputKind(), c.Kind);
        EXPECT_EQ(tool.ReadsSelection(), c.Selection);
    }
}

TEST(ToolChangeTest, AnIndexThatNamesNoToolRaises) {
    TNativeXml xml("OutToolsCfg");
    xml.ReadFromString(Config(R"(<OutTools ToolName="A"/>)"));
    // With one tool in the document only index 0 names a tool. The list tries one past the end and
    // one below zero.
    for (const TToolChange& change :
         {TToolChange::Modify(1, {}), TToolChange::Delete(-1), TToolChange::Delete(1)}) {
        EXPECT_THROW(change.ApplyTo(*xml.Root()), Exception);
    }
    // A change that raises must leave the document as it was, so the one tool is still there.
    EXPECT_EQ(xml.Root()->NodeCount(), 1);
}

// Gives each test a configuration on a file in a temporary folder. Nothing is there at first: a
// test writes the file, then calls Load, and compares Saved() for the disk with Tools for the
// memory.
class ToolsConfigTest : public testing::Test {
protected:
    void Write(const std::string& text) const { TemporaryFolder::Put(File, text); }
    // Reads the disk itself, so it can differ from Tools.Text(), which is the document in memory.
    std::string Saved() const { return TemporaryFolder::Contents(File); }

    // The order of these three members matters: the file's path is made from the folder, and the
    // configuration from the path.
    TemporaryFolder Folder;
    const std::string File = Folder.File("OutToolsCfg.cfg");
    TToolsConfig Tools{File};
};

TEST_F(ToolsConfigTest, AMissingFileIsAnEmptyDetailViewAndStaysMissing) {
    Tools.Load();
    EXPECT_TRUE(Tools.Tools().empty());
    EXPECT_FALSE(Tools.LargeIcons());
    // The empty document exists in memory only; loading must not create the file.
    EXPECT_EQ(Tools.Text(), Config(""));
    EXPECT_FALSE(std::filesystem::exists(File));
}

TEST_F(ToolsConfigTest, EveryChildOfTheRootIsATool) {
    // An element without attributes becomes a tool with empty values and is not skipped, so
    // positions in the list match the children of the root. "yes" counts as true for the large
    // icons.
    Write(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="Ctrl+A"/><X/>)", "yes"));
    Tools.Load();
    EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "Ctrl+A"}, {"", "", ""}}));
    EXPECT_TRUE(Tools.LargeIcons());
}

TEST_F(ToolsConfigTest, AFileThatDoesNotLoadRaisesAndLeavesNoTools) {
    // The text breaks off inside an element, and the tool begun there must not show up in the
    // list.
    Write("<OutToolsCfg><OutTools ToolName=\"A\"");
    EXPECT_THROW(Tools.Load(), Exception);
    EXPECT_TRUE(Tools.Tools().empty());
}

// Saved first, then the list follows and the listener hears of it.
TEST_F(ToolsConfigTest, ASavedChangeReachesTheListAndTheListener) {
    Tools.Load();
    std::vector<TToolChange> heard;
    std::vector<std::string> onDisk;
    Tools.Subscribe([&](const TToolChange& change) {
        heard.push_back(change);
        // Reading the disk from within the listener shows what was already saved at the moment it
        // is told.
        onDisk.push_back(Saved());
    });
    // Adding A and B, then changing tool 0 and deleting tool 1 leaves A2 alone. The path "/x" in
    // the Modify has no effect, so the list and the file both keep "/a".
    const std::vector<TToolChange> changes = {TToolChange::Add({"A", "/a", "Ctrl+A"}),
                                              TToolChange::Add({"B", "/b", ""}),
                                              TToolChange::Modify(0, {"A2", "/x", "F5"}),
                                              TToolChange::Delete(1), TToolChange::ViewStyle(true)};
    for (const TToolChange& change : changes) {
        Tools.Apply(change);
    }
    EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A2", "/a", "F5"}}));
    EXPECT_TRUE(Tools.LargeIcons());
    const std::string last =
        Config(R"(<OutTools ToolName="A2" ToolPath="/a" ShortCut="F5"/>)", "True");
    EXPECT_EQ(Saved(), last);
    EXPECT_EQ(heard, changes);
    // The keys are kept beside the tools and must follow the same changes.
    EXPECT_EQ(Tools.Keys(), (std::vector<TShortCut>{Menus::TextToShortCut("F5")}));
    EXPECT_EQ(onDisk.back(), last);
}

TEST_F(ToolsConfigTest, TheStoredViewStyleSavesNothing) {
    Tools.Load();
    int heard = 0;
    Tools.Subscribe([&heard](const TToolChange&) { ++heard; });
    // Without a file the view is already the detail view, so this change has nothing to store. It
    // neither creates the file nor tells the listener.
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
        // Each kind of change starts from the same file and a fresh load, so a failure in one pass
        // cannot hide in the next.
        Write(config);
        Tools.Load();
        bool heard = false;
        const int token = Tools.Subscribe([&heard](const TToolChange&) { heard = true; });
        {
            // Sixteen bytes are fewer than the XML declaration alone, so the save cannot complete.
            // The limit lives only in this block, because the next pass has to write the file
            // again.
            const FileSizeLimit full(16);
            EXPECT_THROW(Tools.Apply(change), Exception);
        }
        EXPECT_EQ(Saved(), config);
        // Checks the document in memory, which must not keep the change that failed to reach the
        // disk.
        EXPECT_EQ(Tools.Text(), config);
        EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "F5"}}));
        EXPECT_FALSE(Tools.LargeIcons());
        EXPECT_FALSE(heard);
        // The listener refers to a variable of this pass, so it must be removed before that
        // variable goes out of scope.
        Tools.Unsubscribe(token);
    }
}

// A lock that cannot be taken stops the save with the system's reason:
// without it another host's save could be lost. A missing folder is
// reported by the save itself.
TEST_F(ToolsConfigTest, ALockThatCannotBeTakenStopsTheSave) {
    namespace fs = std::filesystem;
    const std::string config = Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)");
    const struct {
        const char* Name;
        // Puts something at the lock's path that keeps it from being opened as a file.
        std::function<void(const std::string& lock)> Block;
        std::string Message;
    } cases[] = {
        {"a folder where the lock goes",
         [](const std::string& lock) { fs::create_directory(lock); },
         "Cannot lock the file \"" + File + "\" to save it. Is a directory"},
        {"a lock linked into a missing folder",
         [this](const std::string& lock) { fs::create_symlink(Folder.File("gone/x.lock"), lock); },
         "Cannot lock the file \"" + File + "\" to save it. No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(config);
        Tools.Load();
        // The lock lies beside the configuration under the same name with ".lock" added.
        const std::string lock = File + ".lock";
        // The path has to be free, since a link cannot be made where something already exists.
        fs::remove_all(lock);
        c.Block(lock);
        bool heard = false;
        const int token = Tools.Subscribe([&heard](const TToolChange&) { heard = true; });
        try {
            Tools.Apply(TToolChange::Add({"B", "/b", ""}));
            ADD_FAILURE() << "saved without the lock";
        } catch (const Exception& error) {
            // The message is compared whole: our own sentence, then the system's text for the
            // error.
            EXPECT_EQ(error.Message(), c.Message);
        }
        Tools.Unsubscribe(token);
        // Removes the folder or the link itself, not what a link points to, and clears the way for
        // the next case.
        fs::remove_all(lock);
        EXPECT_EQ(Saved(), config);
        EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "F5"}}));
        EXPECT_FALSE(heard);
    }
}

TEST(ToolsConfigFolderTest, AMissingFolderIsReportedByTheSave) {
    const TemporaryFolder folder;
    TToolsConfig tools(folder.File("gone/OutToolsCfg.cfg"));
    // A missing folder is no error for Load, just like a missing file. It matters only when there
    // is something to save.
    tools.Load();
    try {
        tools.Apply(TToolChange::Add({"A", "/a", ""}));
        ADD_FAILURE() << "saved";
    } catch (const Exception& error) {
        // Only the beginning is compared, up to the folder's name with its trailing slash; more
        // text may follow.
        EXPECT_EQ(error.Message().rfind(
                      "Cannot create a file in the folder \"" + folder.File("gone/") + "\"", 0),
                  0u)
            << error.Message();
    }
    EXPECT_TRUE(tools.Tools().empty());
}

// The file is read again only once another program changed it, and then
// the listeners hear Reload once.
TEST_F(ToolsConfigTest, RefreshReadsTheFileOnlyWhenItChanged) {
    const std::string a = Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)");
    const struct {
        const char* Name;
        // Works on the file directly, past the configuration, as another program would.
        std::function<void(const std::string& file)> Change;
        // What Refresh must return. Removing the file counts as a change too: it gives an empty
        // list and not an error.
        bool Changed;
        std::vector<TExternalTool> After;
    } cases[] = {
        {"untouched", [](const std::string&) {}, false, {{"A", "/a", "F5"}}},
        {"rewritten",
         [](const std::string& file) {
             TemporaryFolder::Put(file, Config(R"(<OutTools ToolName="B" ToolPath="/b"/>)"));
         },
         true,
         {{"B", "/b", ""}}},
        {"removed", [](const std::string& file) { std::filesystem::remove(file); }, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(a);
        // Loading in each pass makes the file just written the known state, so only the change
        // that follows can count as news.
        Tools.Load();
        std::vector<TToolChange> heard;
        const int token =
            Tools.Subscribe([&heard](const TToolChange& change) { heard.push_back(change); });
        c.Change(File);
        EXPECT_EQ(Tools.Refresh(), c.Changed);
        EXPECT_EQ(Tools.Tools(), c.After);
        // There is one key for each tool, even for a tool without a hotkey. B has none and still
        // needs its entry, or the positions would no longer agree.
        EXPECT_EQ(Tools.Keys().size(), c.After.size());
        for (std::size_t i = 0; i < c.After.size(); ++i) {
            EXPECT_EQ(Tools.Keys()[i], c.After[i].Key());
        }
        EXPECT_EQ(heard,
                  c.Changed ? std::vector{TToolChange::Reload()} : std::vector<TToolChange>{});
        // Read once: a second look finds nothing new.
        EXPECT_FALSE(Tools.Refresh());
        Tools.Unsubscribe(token);
    }
}

// A file another program left broken raises at every look and every
// change, and is never written over with what the list still says.
TEST_F(ToolsConfigTest, AFileBrokenMeanwhileIsNeverWrittenOver) {
    const std::string config = Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)");
    const std::string broken = "<OutToolsCfg><OutTools ToolName=\"A\"";
    Write(config);
    Tools.Load();
    bool heard = false;
    Tools.Subscribe([&heard](const TToolChange&) { heard = true; });
    Write(broken);
    EXPECT_THROW(Tools.Refresh(), Exception);
    // ViewStyle(false) asks for the view the list already has, which would otherwise save nothing.
    // It raises as well, so the file is looked at before the change is judged to be needless.
    for (const TToolChange& change :
         {TToolChange::Add({"B", "/b", "F6"}), TToolChange::Modify(0, {"Z", "/a", "F7"}),
          TToolChange::Delete(0), TToolChange::ViewStyle(false)}) {
        EXPECT_THROW(Tools.Apply(change), Exception);
    }
    EXPECT_EQ(Saved(), broken);
    // Memory keeps the last good state while the disk keeps the broken text. The failed reads must
    // not empty the list.
    EXPECT_EQ(Tools.Text(), config);
    EXPECT_EQ(Tools.Tools(), (std::vector<TExternalTool>{{"A", "/a", "F5"}}));
    EXPECT_FALSE(heard);
}

// Another host on the same file: `change` applied by a configuration of
// its own, loaded when this one was, in a process of its own.
void InOtherProcess(const std::string& file, const std::function<void(TToolsConfig&)>& change,
                    TToolsConfig& loadedTogether) {
    // Both configurations load before the change is made, so the one passed in still knows the old
    // file when the helper returns.
    TToolsConfig other(file);
    other.Load();
    loadedTogether.Load();
    // The child works on its own copy of `other`, and the only thing it shares with the parent
    // afterwards is the file.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves with _exit right after this, so it neither runs on into the rest of the
        // test nor calls the destructors and exit handlers that belong to the parent.
        change(other);
        ::_exit(0);
    }
    // Waiting here puts the other host's save on disk before the caller makes its own change.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ToolsConfigTest, AChangeAfterAnotherHostsSaveKeepsWhatItSaved) {
    const std::vector<TExternalTool> a_b = {{"A", "/a", "F5"}, {"B", "/b", "F6"}};
    const struct {
        const char* Name;
        std::function<void(TToolsConfig&)> Other;
        // Its index counts in the list as it was loaded, before the other host's save. Modify(1)
        // means B even though B has moved to 0 by then, and Delete(0) means A, which is already
        // gone, so B must not be deleted in its place.
        TToolChange Ours;
        std::vector<TExternalTool> After;
    } cases[] = {
        {"both add",
         [](TToolsConfig& other) {
             other.Apply(TToolChange::Add({"C", "/c", ""}));
         },
         TToolChange::Add({"D", "/d", ""}),
         {a_b[0], a_b[1], {"C", "/c", ""}, {"D", "/d", ""}}},
        {"ours modifies a tool the other moved up",
         [](TToolsConfig& other) { other.Apply(TToolChange::Delete(0)); },
         TToolChange::Modify(1, {"B2", "/b", "F7"}),
         {{"B2", "/b", "F7"}}},
        {"both delete the same tool",
         [](TToolsConfig& other) { other.Apply(TToolChange::Delete(0)); },
         TToolChange::Delete(0),
         {a_b[1]}},
        {"ours switches the view",
         [](TToolsConfig& other) {
             other.Apply(TToolChange::Add({"C", "/c", ""}));
         },
         TToolChange::ViewStyle(true),
         {a_b[0], a_b[1], {"C", "/c", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)"
                     R"(<OutTools ToolName="B" ToolPath="/b" ShortCut="F6"/>)"));
        InOtherProcess(File, c.Other, Tools);
        std::vector<TToolChange> heard;
        const int token =
            Tools.Subscribe([&heard](const TToolChange& change) { heard.push_back(change); });
        Tools.Apply(c.Ours);
        Tools.Unsubscribe(token);
        EXPECT_EQ(Tools.Tools(), c.After);
        TToolsConfig reread(File);
        reread.Load();
        // A second configuration reads the file afresh, which shows that the disk agrees with the
        // list in memory.
        EXPECT_EQ(reread.Tools(), c.After);
        ASSERT_FALSE(heard.empty());
        // Apply finds the file changed and reads it again before it makes its own change, so the
        // listeners hear Reload first.
        EXPECT_EQ(heard.front(), TToolChange::Reload());
    }
}

TEST_F(ToolsConfigTest, ModifyingAToolAnotherHostDeletedFailsAndKeepsItsFile) {
    Write(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="F5"/>)"));
    InOtherProcess(
        File, [](TToolsConfig& other) { other.Apply(TToolChange::Delete(0)); }, Tools);
    // Taken after the other host's save, so it holds no tools; the failing change must leave these
    // bytes alone.
    const std::string saved = Saved();
    EXPECT_THROW(Tools.Apply(TToolChange::Modify(0, {"A2", "/a", ""})), Exception);
    EXPECT_EQ(Saved(), saved);
    // Our change failed, but the other host's deletion was still taken over into the list.
    EXPECT_TRUE(Tools.Tools().empty());
}

// Writers on the file in processes of their own, released at one moment
// once each has loaded it; each runs `write` with its configuration.
void AtOnce(const std::string& file, int writers,
            const std::function<void(TToolsConfig&, int writer)>& write) {
    // One pipe carries a byte from each child once it has loaded, the other a byte to each child
    // as the sign to start.
    int loaded[2];
    int go[2];
    ASSERT_EQ(::pipe(loaded), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Each child loads a configuration of its own, so all writers begin with the same
            // knowledge of the file and none knows of the others' changes.
            TToolsConfig mine(file);
            mine.Load();
            char signal = 'l';
            // The child reports and then blocks in read until the parent releases it. A pipe that
            // fails ends it with status 1, which the parent sees as a failed writer.
            if (::write(loaded[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) {
                ::_exit(1);
            }
            write(mine, writer);
            ::_exit(0);
        }
        children.push_back(child);
    }
    // One byte is awaited for each writer, so nobody is released before the last one has loaded.
    for (int writer = 0; writer < writers; ++writer) {
        char signal = 0;
        ASSERT_EQ(::read(loaded[0], &signal, 1), 1);
    }
    // Holds one byte per writer, sent in a single write. Each child takes exactly one byte, so a
    // single write releases them all.
    const std::string release(writers, 'g');
    ASSERT_EQ(::write(go[1], release.data(), release.size()), static_cast<ssize_t>(release.size()));
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended by a signal or with another status fails the test here, in the
        // parent.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const int end : {loaded[0], loaded[1], go[0], go[1]}) {
        ::close(end);
    }
}

// Hosts that add at the same moment take turns: no tool is lost.
TEST_F(ToolsConfigTest, WritersAddingAtOnceLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kToolsEach = 25;
    AtOnce(File, kWriters, [](TToolsConfig& mine, int writer) {
        for (int i = 0; i < kToolsEach; ++i) {
            // The paths all differ, as in "/w2/7" for the eighth tool of writer 2. Equal commands
            // would be merged into one, and the count at the end would be too low.
            const std::string path = "/w" + std::to_string(writer) + "/" + std::to_string(i);
            mine.Apply(TToolChange::Add({"T", path, ""}));
        }
    });
    Tools.Load();
    // Four writers with 25 tools each must leave 100; a save made from a stale list would drop
    // some of them.
    EXPECT_EQ(Tools.Tools().size(), static_cast<std::size_t>(kWriters * kToolsEach));
}

// Hosts that add the same program with the same parameters at once, each
// under a name and key of its own and with the path spelled its own way,
// leave it in the file once; the same program with other parameters is
// another tool.
TEST_F(ToolsConfigTest, WritersAddingTheSameToolAtOnceLeaveItOnce) {
    constexpr int kWriters = 4;
    AtOnce(File, kWriters, [](TToolsConfig& mine, int writer) {
        const std::string name = "env" + std::to_string(writer);
        // Writers 0 and 2 use the plain spelling, 1 and 3 the one with capitals and outer spaces.
        // Both must count as the same program.
        const std::string path = writer % 2 == 0 ? "/usr/bin/env" : " /USR/bin/env ";
        // Name and key differ for each writer, env0 with F2 up to env3 with F5, and must not make
        // the tool a different one.
        mine.Apply(TToolChange::Add({name, path, "F" + std::to_string(writer + 2), "-i"}));
        // These parameters contain the writer's name, so the four tools are distinct and all have
        // to stay: five tools in the file, not eight.
        mine.Apply(TToolChange::Add({name, path, "", "-u" + name}));
    });
    Tools.Load();
    // A multiset keeps repeats, so a second "-i" would show. It ignores the order, which depends
    // on which writer came first.
    std::multiset<std::string> parameters;
    for (const TExternalTool& tool : Tools.Tools()) {
        parameters.insert(tool.Parameters);
    }
    EXPECT_EQ(parameters,
              (std::multiset<std::string>{"-i", "-uenv0", "-uenv1", "-uenv2", "-uenv3"}));
}

// Two tools on one program; another host changes the file, then this one
// changes a tool as it knew it.
const TExternalTool kA{"A", "/usr/bin/env", "", "a"};
const TExternalTool kB{"B", "/usr/bin/env", "", "b"};

// One case of two hosts on the same file. `Other` is saved first, then `Ours` is applied by a host
// that still knows kA at 0 and kB at 1.
struct IdentityCase {
    const char* Name;
    std::function<void(TToolsConfig&)> Other;
    TToolChange Ours;
    // Ours says the tool is no longer there, and changes nothing.
    bool Raises;
    // Ours saves nothing: the file stays as the other host left it.
    bool SavesNothing;
    // Expected both in memory and in the file read afresh, also when our change raises.
    std::vector<TExternalTool> After;
};

// GoogleTest finds this overload by the type of its argument and prints the case by name when a
// test fails.
void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.Name;
}

class ToolIdentityTest : public ToolsConfigTest,
                         public testing::WithParamInterface<IdentityCase> {};

TEST_P(ToolIdentityTest, AToolIsFoundByItsWholeValue) {
    const IdentityCase& c = GetParam();
    // Spells out kA and kB as the file stores them, so the two must be changed together. The
    // program is the same, and a search by path alone could not tell them apart.
    Write(Config(R"(<OutTools ToolName="A" ToolPath="/usr/bin/env" ShortCut="" Parameters="a"/>)"
                 R"(<OutTools ToolName="B" ToolPath="/usr/bin/env" ShortCut="" Parameters="b"/>)"));
    InOtherProcess(File, c.Other, Tools);
    // The bytes after the other host's save and before our change, to compare with when ours must
    // save nothing.
    const std::string left = Saved();
    if (c.Raises) {
        try {
            Tools.Apply(c.Ours);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            // The message names the tool as it was known when loaded, "B", and not "B2", the name
            // the change would have given it.
            EXPECT_EQ(error.Message(), "The tool \"B\" is no longer in \"" + File + "\"");
        }
    } else {
        Tools.Apply(c.Ours);
    }
    EXPECT_EQ(Tools.Tools(), c.After);
    TToolsConfig reread(File);
    reread.Load();
    EXPECT_EQ(reread.Tools(), c.After);
    if (c.SavesNothing) {
        // Comparing bytes is stricter than comparing tools: a rewrite that leaves the same tools
        // but other text would fail too.
        EXPECT_EQ(Saved(), left);
    }
}

// The tool is taken by value, so kA and kB stay as they are. Path and parameters are carried over,
// as a Modify leaves the path alone and these cases keep the parameters.
TExternalTool Changed(TExternalTool tool, const std::string& name, const std::string& key) {
    tool.Name = name;
    tool.ShortCut = key;
    return tool;
}

// The last argument names each test after its case, so the names must be unique and made of
// letters and digits. A Delete that no longer finds its tool is content and saves nothing, while a
// Modify in the same position raises. Where the other host deleted A, B has moved from 1 to 0 and
// is still found.
INSTANTIATE_TEST_SUITE_P(
    AfterAnotherHostsSave, ToolIdentityTest,
    testing::Values(
        IdentityCase{"DeleteOfAToolTheOtherRemoved",
                     [](TToolsConfig& other) { other.Apply(TToolChange::Delete(1)); },
                     TToolChange::Delete(1),
                     false,
                     true,
                     {kA}},
        IdentityCase{"ModifyOfAToolTheOtherRemoved",
                     [](TToolsConfig& other) { other.Apply(TToolChange::Delete(1)); },
                     TToolChange::Modify(1, Changed(kB, "B2", "F5")),
                     true,
                     true,
                     {kA}},
        IdentityCase{"DeleteOfAToolTheOtherChanged",
                     [](TToolsConfig& other) {
                         // With F6 in place of its empty key, B is no longer the tool we knew. The
                         // delete passes it by, and the other host's version stays in the file.
                         other.Apply(TToolChange::Modify(1, Changed(kB, "B", "F6")));
                     },
                     TToolChange::Delete(1),
                     false,
                     true,
                     {kA, Changed(kB, "B", "F6")}},
        IdentityCase{"ModifyOfAToolTheOtherChanged",
                     [](TToolsConfig& other) {
                         // Writing B2 with F5 here would silently discard the F6 the other host
                         // has just saved, so the change raises.
                         other.Apply(TToolChange::Modify(1, Changed(kB, "B", "F6")));
                     },
                     TToolChange::Modify(1, Changed(kB, "B2", "F5")),
                     true,
                     true,
                     {kA, Changed(kB, "B", "F6")}},
        IdentityCase{"DeleteOfAToolTheOtherMovedUp",
                     [](TToolsConfig& other) { other.Apply(TToolChange::Delete(0)); },
                     TToolChange::Delete(1),
                     false,
                     false,
                     {}},
        IdentityCase{"ModifyOfAToolTheOtherMovedUp",
                     [](TToolsConfig& other) { other.Apply(TToolChange::Delete(0)); },
                     TToolChange::Modify(1, Changed(kB, "B2", "F5")),
                     false,
                     false,
                     {Changed(kB, "B2", "F5")}},
        IdentityCase{
            "ModifyBesideAToolTheOtherChanged",
            [](TToolsConfig& other) { other.Apply(TToolChange::Modify(0, Changed(kA, "A2", ""))); },
            TToolChange::Modify(1, Changed(kB, "B2", "F5")),
            false,
            false,
            {Changed(kA, "A2", ""), Changed(kB, "B2", "F5")}},
        IdentityCase{"AddOfTheCommandTheOtherAdded",
                     [](TToolsConfig& other) {
                         // Same program apart from the case of its path, and the same parameters
                         // "c": our add finds it there and saves nothing. The name and the F7 of
                         // the tool that came first are kept.
                         other.Apply(TToolChange::Add({"C", "/usr/bin/env", "F7", "c"}));
                     },
                     TToolChange::Add({"C here", "/usr/bin/ENV", "", "c"}),
                     false,
                     true,
                     {kA, kB, {"C", "/usr/bin/env", "F7", "c"}}},
        IdentityCase{"AddOfTheProgramTheOtherAddedWithOtherParameters",
                     [](TToolsConfig& other) {
                         // The parameters "c" and "d" make two commands of one program, so our
                         // tool is added after the other host's.
                         other.Apply(TToolChange::Add({"C", "/usr/bin/env", "", "c"}));
                     },
                     TToolChange::Add({"D", "/usr/bin/env", "", "d"}),
                     false,
                     false,
                     {kA, kB, {"C", "/usr/bin/env", "", "c"}, {"D", "/usr/bin/env", "", "d"}}}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.Name; });

}  // namespace
