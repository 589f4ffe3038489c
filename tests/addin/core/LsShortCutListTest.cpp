/*
 * Checks how tools in the tools file get their hotkeys, from the text of the file to the key that
 * starts a program. A test writes a configuration, starts the add-in, and then compares the
 * add-in's shortcut list with the keys its binding gave the host's keymap. Keys are delivered
 * either straight to the keymap or as key clicks in the editor, and probe programs report whether
 * they were started. ToolMenu can be used only between a start and the matching Finalize, so a
 * test that loads the add-in repeatedly has to unload it each round.
 */
#include "addin/core/AddinFixture.h"
#include "addin/outtools/ToolsConfig.h"
#include "platform/vcl/Menus.h"
#include "support/ToolProbe.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // key text, path

// Reads the shortcuts from both ends, the add-in's list and the host's keymap, so that a list that
// changed without being bound again shows up as a difference.
class ShortCutTest : public AddinFixture {
protected:
    // Follows ToolMenu without a check, so the add-in must have been started. The entries keep the
    // list's order, which the comparisons rely on.
    Entries ListEntries() const {
        Entries entries;
        const TLsShortCutList& list = ToolMenu->ShortCuts();
        for (int i = 0; i < list.Count(); ++i) {
            entries.emplace_back(Menus::ShortCutToText(list.Items(i)->FShortCut),
                                 list.Items(i)->FPath);
        }
        return entries;
    }
    // The keys the host was last given, as text, in binding order.
    std::vector<std::string> BoundKeys() const {
        std::vector<std::string> keys;
        for (const TKeymap::KeyEntry& entry : Services->Keymap().Keys()) {
            // Only the first key of a sequence is turned into text, and the sequence must not be
            // empty.
            keys.push_back(Menus::ShortCutToText(entry.Keys.front()));
        }
        return keys;
    }
    static std::vector<std::string> KeysOf(const Entries& entries) {
        std::vector<std::string> keys;
        for (const auto& entry : entries) {
            keys.push_back(entry.first);
        }
        return keys;
    }
    // As the keyboard delivers it, so that shortcut handling takes part.
    void PressInEditor(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The window is shown and made active before the editor gets the focus, so that the click
        // takes the route of a real key press through the window.
        Window.show();
        QApplication::setActiveWindow(&Window);
        Window.Editor()->setFocus();
        QTest::keyClick(Window.Editor(), key, modifiers);
    }
};

// The values go into the attributes unescaped, so none may contain a double quote or another
// character that XML reserves.
std::string Tool(const std::string& name, const std::string& path, const std::string& key) {
    return "<OutTools ToolName=\"" + name + "\" ToolPath=\"" + path + "\" ShortCut=\"" + key +
           "\"/>";
}

// Tools /a and /b share Ctrl+A (only /a has an entry); /c has none. After
// every change each key belongs to the first tool in file order that shows it.
struct ChangeCase {
    const char* Name;
    TToolChange Change;
    // In file order of the tools, not in the order in which the keys were given out.
    Entries Expected;
};

// Changing /a from Ctrl+A to Ctrl+B gives /a its new key and hands Ctrl+A on to /b, so two entries
// result. Changing /b to Ctrl+B instead leaves the entry of /a alone and adds a second one.
TEST_F(ShortCutTest, EveryChangeHandsEachKeyToTheFirstToolThatShowsIt) {
    // Tool indexes count from 0 in file order: 0 is /a, 1 is /b and 2 is /c.
    const std::vector<ChangeCase> cases = {
        {"none to a key another tool has",
         TToolChange::Modify(2, {"C", "/c", "Ctrl+A"}),
         {{"Ctrl+A", "/a"}}},
        {"key to none, handed to the next tool",
         TToolChange::Modify(0, {"A", "/a", ""}),
         {{"Ctrl+A", "/b"}}},
        {"key to key",
         TToolChange::Modify(0, {"A", "/a", "Ctrl+B"}),
         {{"Ctrl+B", "/a"}, {"Ctrl+A", "/b"}}},
        {"shared key of the tool without entry",
         TToolChange::Modify(1, {"B", "/b", "Ctrl+B"}),
         {{"Ctrl+A", "/a"}, {"Ctrl+B", "/b"}}},
        {"shared key to none", TToolChange::Modify(1, {"B", "/b", ""}), {{"Ctrl+A", "/a"}}},
        {"same key written otherwise",
         TToolChange::Modify(0, {"A", "/a", "ctrl+a"}),
         {{"Ctrl+A", "/a"}}},
        {"text that does not convert",
         TToolChange::Modify(2, {"C", "/c", "Nonsense"}),
         {{"Ctrl+A", "/a"}}},
        {"owner deleted", TToolChange::Delete(0), {{"Ctrl+A", "/b"}}},
        {"added with a taken key", TToolChange::Add({"D", "/d", "Ctrl+A"}), {{"Ctrl+A", "/a"}}},
        {"added with a free key",
         TToolChange::Add({"D", "/d", "Ctrl+D"}),
         {{"Ctrl+A", "/a"}, {"Ctrl+D", "/d"}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Written again for each case, so that every change starts from the same three tools.
        WriteConfig(
            Config(Tool("A", "/a", "Ctrl+A") + Tool("B", "/b", "Ctrl+A") + Tool("C", "/c", "")));
        ASSERT_TRUE(Start());
        ToolMenu->Tools().Apply(c.Change);
        EXPECT_EQ(ListEntries(), c.Expected);
        EXPECT_EQ(BoundKeys(), KeysOf(c.Expected));
        // A change must replace the binding; adding another beside it would make this 2.
        EXPECT_EQ(Services->Keymap().Bindings().size(), 1u);
        // Unloads before the next round starts the add-in again.
        LsToolsMenu::Finalize();
    }
}

// Without a tools file the start registers no binding, so the one counted here comes from the
// calls below. The second call of each pair must change nothing.
TEST_F(ShortCutTest, RegisteringTwiceRegistersOnce) {
    ASSERT_TRUE(Start());
    ToolMenu->ShortCuts().RegisterBinding();
    ToolMenu->ShortCuts().RegisterBinding();
    EXPECT_EQ(Services->Keymap().Bindings().size(), 1u);
    ToolMenu->ShortCuts().UnregisterBinding();
    ToolMenu->ShortCuts().UnregisterBinding();
    EXPECT_TRUE(Services->Keymap().Bindings().empty());
}

TEST_F(ShortCutTest, TheKeyStartsTheFirstToolThatHasIt) {
    ToolProbe first;
    ToolProbe second;
    WriteConfig(Config(Tool("A", first.Path(), "Ctrl+T") + Tool("B", second.Path(), "Ctrl+T")));
    ASSERT_TRUE(Start());
    // Goes straight to the keymap, so neither a visible window nor the focus plays a part.
    EXPECT_TRUE(Services->Keymap().Dispatch(Menus::TextToShortCut("Ctrl+T")));
    EXPECT_EQ(first.WaitForRun(), "run 0:");
    EXPECT_EQ(second.WaitForRun(std::chrono::milliseconds(0)), "");
}

// What the host hands a key procedure.
class KeyContext : public TInterfaced<BuildProfile::kIdeVersion, IOTAKeyContext> {
public:
    // Hands back the pointer that the binding stored with its key, as the key procedure expects to
    // get it from the host.
    explicit KeyContext(void* context) : FContext(context) {}
    void* GetContext() override { return FContext; }

private:
    void* FContext;
};

TEST_F(ShortCutTest, AToolThatFailsToStartShowsItsErrorAndNothingLeavesTheLibrary) {
    WriteConfig(Config(Tool("A", "/a", "Ctrl+T")));
    ASSERT_TRUE(Start());
    // Replaces the handler, so the failure is certain and does not depend on whether /a exists.
    ToolMenu->ShortCuts().Items(0)->FOnClick = [](TObject*) { throw Exception("tool failed"); };
    const TKeymap::KeyEntry& entry = Services->Keymap().Keys().at(0);
    IPtr<IOTAKeyContext> context(new KeyContext(entry.Context));
    // Starts as unhandled, so krHandled below can only come from the key procedure.
    TKeyBindingResult result = krUnhandled;
    EXPECT_NO_THROW(entry.KeyProc(context.get(), entry.Keys.front(), result));
    // The key counts as handled although its tool failed.
    EXPECT_EQ(result, krHandled);
    EXPECT_EQ(Recorder.Errors, std::vector<std::string>{"tool failed"});
}

TEST_F(ShortCutTest, AHotkeyPressedInTheEditorStartsTheToolAndIsConsumed) {
    ToolProbe tool;
    WriteConfig(Config(Tool("A", tool.Path(), "Shift+Ctrl+F5")));
    ASSERT_TRUE(Start());
    // Starts from an empty editor, so the final text is exactly what the two key presses left: the
    // hotkey nothing, the plain key its x.
    Window.Editor()->setPlainText(QString());
    PressInEditor(Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(tool.WaitForRun(), "run 0:");
    PressInEditor(Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(Window.Editor()->toPlainText(), QStringLiteral("x"));
}

TEST_F(ShortCutTest, AToolPathWithShellCharactersStartsAsOneFile) {
    // The name begins like an option and holds a space, quotes and command substitutions. Split or
    // expanded on the way, it would no longer name the probe.
    ToolProbe tool("-n a b;$(touch pwned)'\"`x`.sh");
    ASSERT_TRUE(Start());
    // Added as a change and not through Tool(), where the double quote in the path would end the
    // attribute.
    ToolMenu->Tools().Apply(TToolChange::Add({"A", tool.Path(), ""}));
    ToolMenu->ToolsItem()->Items(0)->Click();
    EXPECT_EQ(tool.WaitForRun(), "run 0:");
    // A shell that expanded the name would run touch, which leaves its file in the working
    // directory: the tool's folder or the test's own.
    EXPECT_FALSE(std::filesystem::exists(tool.Folder() + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// Records whether the add-in's menu was still there when its binding went.
class OrderRecordingServices : public THostServices {
public:
    using THostServices::THostServices;
    // Looks at the menu before passing the call on, at the moment the add-in asks for the removal.
    void RemoveKeyboardBinding(int bindingIndex) override {
        MenuPresentAtRemoval = GetMainMenu()->Items()->Count() > 5;
        THostServices::RemoveKeyboardBinding(bindingIndex);
    }
    // False from the start, so the test also fails when no binding is removed at all.
    bool MenuPresentAtRemoval = false;
};

TEST_F(ShortCutTest, UnloadRemovesTheBindingBeforeTheMenu) {
    // Held by the test, so the recorded flag and the keymap can still be read after the unload.
    IPtr<OrderRecordingServices> services(
        new OrderRecordingServices(BuildProfile::kIdeVersion, &Window));
    // Replaces the services that SetUp put there. For the same reason the add-in is loaded by hand
    // below, as Start() would pass the fixture's services.
    BorlandIDEServices = services->AsInterface();
    WriteConfig(Config(Tool("A", "/a", "Ctrl+T")));
    LsToolsMenu::Initialize();
    ASSERT_TRUE(LsToolsMenu::InitWizard(services->AsInterface(), ConfigFile));
    LsToolsMenu::Finalize();
    EXPECT_TRUE(services->MenuPresentAtRemoval);
    EXPECT_TRUE(services->Keymap().Bindings().empty());
}

}  // namespace
