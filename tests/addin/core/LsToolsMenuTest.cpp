/*
 * Loads the add-in into the fixture's host window and checks the menu it builds there, what its
 * entries do when clicked, and what is left after it is unloaded. The content of the tools file
 * decides the shape of the menu: a missing file, a root without tools, a list of tools and broken
 * XML each have their own expected result. Message boxes and errors go to the recorder, so tests
 * can assert both their text and their absence. Some tests put their own services or window in
 * place of the fixture's, to refuse the start or to end the host before the add-in.
 */
#include "addin/core/AddinFixture.h"
#include "addin/translate/TranslatorLibrary.h"
#include "platform/ota/ToolsAPI.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/Registry.h"
#include "platform/xml/NativeXml.h"
#include "support/LoopbackPort.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <vector>

namespace {

using ToolMenuTest = AddinFixture;

// The captions in bar order, taken before and after a load. Comparing the two lists also reveals a
// host menu that was moved or renamed.
QStringList HostMenus(const TMainWindow& window) {
    QStringList captions;
    for (QAction* action : window.menuBar()->actions()) {
        captions << action->text();
    }
    return captions;
}

// Finalize follows the refused start as well, and must cope with an add-in that never built its
// menu.
TEST_F(ToolMenuTest, NilServiceObjectGivesFalseAndNothingElse) {
    const QStringList before = HostMenus(Window);
    LsToolsMenu::Initialize();
    EXPECT_FALSE(LsToolsMenu::InitWizard(nullptr, ConfigFile));
    EXPECT_EQ(HostMenus(Window), before);
    LsToolsMenu::Finalize();
    EXPECT_EQ(HostMenus(Window), before);
    EXPECT_TRUE(Recorder.Errors.empty());
}

// The missing file is no error: the settings exist in memory with small icons as the default, and
// nothing is saved just by starting.
TEST_F(ToolMenuTest, StartWithoutConfigurationGivesTheFixedMenuAndWritesNothing) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(AddinMenuLines(), FixedMenu());
    EXPECT_FALSE(ConfigExists());
    EXPECT_TRUE(Services->Keymap().Bindings().empty());
    EXPECT_NE(ToolMenu->Tools().Text().find("ListViewStyleLarge=\"False\""), std::string::npos);
    EXPECT_TRUE(Recorder.Errors.empty());
}

// The host's registration as the test sees it: the wizard's name, and
// whether the menu was built by then; the host keeps the reference.
class WizardRegistrations {
public:
    // Registers a callback that holds this object's address, so the object must outlive every
    // registration. The question about the menu is asked inside the callback, while the add-in is
    // still starting.
    explicit WizardRegistrations(const std::function<bool()>& menuBuilt) {
        ToolsAPI::SetWizardRegistrar([this, menuBuilt](IOTAWizard* wizard) {
            Wizards.emplace_back(wizard);
            MenuBuilt.push_back(menuBuilt());
        });
    }
    // Takes the callback away before the members it writes to are gone.
    ~WizardRegistrations() { ToolsAPI::SetWizardRegistrar(nullptr); }
    // A copy would not be the object the callback writes to, and its destructor would end the
    // registration for the original too.
    WizardRegistrations(const WizardRegistrations&) = delete;
    WizardRegistrations& operator=(const WizardRegistrations&) = delete;

    std::vector<IPtr<IOTAWizard>> Wizards;
    std::vector<bool> MenuBuilt;
};

TEST_F(ToolMenuTest, EntryPointRegistersTheProjectWizardOnceTheMenuIsBuilt) {
    // Reads the menu from the host window and not through ToolMenu, so it can be evaluated in the
    // middle of the start.
    WizardRegistrations registrations([this] { return !AddinMenuLines().isEmpty(); });
    ASSERT_TRUE(Start());
    ASSERT_EQ(registrations.Wizards.size(), 1u);
    EXPECT_EQ(registrations.Wizards[0]->GetName(), "Win32 SDK工程");
    EXPECT_EQ(registrations.MenuBuilt, std::vector<bool>{true});
    // Ours is the one reference besides the test's.
    IOTAWizard* wizard = registrations.Wizards[0].get();
    // Release returns the count that is left, so the pair reads the count without changing it:
    // from 1 to 2 and back to 1. A reference kept by the add-in would make the result 2.
    wizard->AddRef();
    EXPECT_EQ(wizard->Release(), 1);
}

TEST_F(ToolMenuTest, NoWizardWithoutServicesAndStillOneWhenTheMenuFails) {
    WizardRegistrations registrations([] { return true; });
    LsToolsMenu::Initialize();
    EXPECT_FALSE(LsToolsMenu::InitWizard(nullptr, ConfigFile));
    EXPECT_TRUE(registrations.Wizards.empty());
    // Ends the refused load, so that Start() below begins a new one.
    LsToolsMenu::Finalize();

    // The XML breaks off inside an element. The start reports one error but still succeeds and
    // registers the wizard.
    WriteConfig("<?xml version=\"1.0\"?>\n<OutToolsCfg><OutTools ToolName=\"A\"");
    EXPECT_TRUE(Start());
    EXPECT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_EQ(registrations.Wizards.size(), 1u);
}

// A file without tools gives the same menu as no file: no submenu for tools, and no binding
// either.
TEST_F(ToolMenuTest, RootWithoutToolsGivesTheFixedMenu) {
    WriteConfig(Config(""));
    ASSERT_TRUE(Start());
    EXPECT_EQ(AddinMenuLines(), FixedMenu());
    EXPECT_EQ(ToolMenu->ToolsItem(), nullptr);
    EXPECT_TRUE(Services->Keymap().Bindings().empty());
}

TEST_F(ToolMenuTest, UnloadRemovesTheAddinMenuAndNothingElse) {
    const QStringList before = HostMenus(Window);
    WriteConfig(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="Ctrl+T"/>)"));
    ASSERT_TRUE(Start());
    // The tools sit in a submenu of the add-in's menu, so the menu bar grows by one entry however
    // many tools there are.
    ASSERT_EQ(HostMenus(Window).size(), before.size() + 1);
    LsToolsMenu::Finalize();
    EXPECT_EQ(HostMenus(Window), before);
    EXPECT_TRUE(Services->Keymap().Bindings().empty());
    EXPECT_TRUE(Recorder.Errors.empty());
}

// The library may stay mapped after the host closed (another holder keeps
// it), so its unload comes after the host's window freed the menus.
TEST_F(ToolMenuTest, UnloadAfterTheHostShutDownTouchesNothingOfTheHost) {
    // The test needs a window and services that it can destroy itself; the fixture's last until
    // after TearDown.
    auto window = std::make_unique<TMainWindow>(QStringLiteral("Host"));
    IPtr<THostServices> services(new THostServices(BuildProfile::kIdeVersion, window.get()));
    // The window gets only a pointer to the keymap inside the services, so it has to go before
    // them, as it does below.
    window->SetKeymap(&services->Keymap());
    BorlandIDEServices = services->AsInterface();
    WriteConfig(Config(R"(<OutTools ToolName="A" ToolPath="/a" ShortCut="Ctrl+T"/>)"));
    LsToolsMenu::Initialize();
    ASSERT_TRUE(LsToolsMenu::InitWizard(services->AsInterface(), ConfigFile));
    ASSERT_NE(ToolMenu->ToolsItem(), nullptr);

    // The host shuts down: its window, then its services.
    window.reset();
    // The menu items were destroyed with the window, and the add-in must have noticed: a stale
    // pointer here would be used again by the unload.
    EXPECT_EQ(ToolMenu->RootItem(), nullptr);
    EXPECT_EQ(ToolMenu->ToolsItem(), nullptr);
    // Cleared before the services are released, so that the global never points to a destroyed
    // object.
    BorlandIDEServices = nullptr;
    services = IPtr<THostServices>();
    LsToolsMenu::Finalize();
    // With ToolMenu null, the delete in TearDown does nothing.
    EXPECT_EQ(ToolMenu, nullptr);
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_F(ToolMenuTest, ToolsFormASubmenuAtPositionOneWithTheirShortcutsShown) {
    // Tools B to E have no usable key, each for another reason: no attribute, empty text, a word
    // meaning none, and text that does not convert. F has no path either, G writes its key in
    // lower case, and H repeats the key of A.
    WriteConfig(Config(R"(<OutTools ToolName="记事本" ToolPath="/t/a" ShortCut="Ctrl+T"/>)"
                       R"(<OutTools ToolName="B" ToolPath="/t/b"/>)"
                       R"(<OutTools ToolName="C" ToolPath="/t/c" ShortCut=""/>)"
                       R"(<OutTools ToolName="D" ToolPath="/t/d" ShortCut="无"/>)"
                       R"(<OutTools ToolName="E" ToolPath="/t/e" ShortCut="Bogus+Q"/>)"
                       R"(<OutTools ToolName="F"/>)"
                       R"(<OutTools ToolName="G" ToolPath="/t/g" ShortCut="shift+ctrl+f5"/>)"
                       R"(<OutTools ToolName="H" ToolPath="/t/h" ShortCut="Ctrl+T"/>)"));
    ASSERT_TRUE(Start());

    QStringList expected = FixedMenu();
    // The submenu follows the first fixed entry. Since the indexes rise by one, each insertion
    // lands behind the one before and pushes the remaining fixed entries down. The two leading
    // spaces mark the entries of the submenu.
    expected.insert(1, FromAnsi("外壳工具"));
    expected.insert(2, FromAnsi("  记事本\tCtrl+T"));
    expected.insert(3, QStringLiteral("  B"));
    expected.insert(4, QStringLiteral("  C"));
    expected.insert(5, QStringLiteral("  D"));
    expected.insert(6, QStringLiteral("  E"));
    expected.insert(7, QStringLiteral("  F"));
    expected.insert(8, QStringLiteral("  G\tShift+Ctrl+F5"));
    expected.insert(9, QStringLiteral("  H\tCtrl+T"));
    EXPECT_EQ(AddinMenuLines(), expected);

    TMenuItem* tools = ToolMenu->ToolsItem();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->MenuIndex(), 1);
    for (int i = 0; i < tools->Count(); ++i) {
        // The tag is the tool's index in file order.
        EXPECT_EQ(tools->Items(i)->Tag(), i);
    }
    EXPECT_EQ(tools->Items(0)->Hint(), "/t/a");
    // Index 5 is F, whose missing path gives an empty hint, not a missing entry.
    EXPECT_EQ(tools->Items(5)->Hint(), "");

    // Only the first tool with a key gets an entry; one binding holds them.
    const TLsShortCutList& list = ToolMenu->ShortCuts();
    // Three of the eight tools have a valid key: A, G and H. H shares Ctrl+T with A and gets no
    // entry, although its menu item shows the key, which leaves two.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->FPath, "/t/a");
    EXPECT_EQ(list.Items(1)->FPath, "/t/g");
    ASSERT_EQ(Services->Keymap().Bindings().size(), 1u);
    EXPECT_EQ(Services->Keymap().Bindings()[0].Name, "LsToolMenus.BufferList");
    EXPECT_EQ(Services->Keymap().Keys().size(), 2u);
}

// One tool is enough for a binding to be registered, even when it brings no keys; without any
// tools there is none.
TEST_F(ToolMenuTest, ToolsWithoutHotkeysStillRegisterAnEmptyBinding) {
    WriteConfig(Config(R"(<OutTools ToolName="A" ToolPath="/a"/>)"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Services->Keymap().Bindings().size(), 1u);
    EXPECT_TRUE(Services->Keymap().Keys().empty());
}

TEST_F(ToolMenuTest, MalformedConfigurationIsReportedAndTheAddinGoesOn) {
    WriteConfig("<?xml version=\"1.0\"?>\n<OutToolsCfg><OutTools ToolName=\"A\"");
    EXPECT_TRUE(Start());
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("OutToolsCfg.cfg"), std::string::npos);
    // The menu ends after its first entry, because the error interrupts the building where the
    // tools would come next. What was built by then stays.
    EXPECT_EQ(AddinMenuLines(), Lines({"加密工具"}));
}

// An empty file is not treated like a missing one: it is read, and fails for want of a root
// element.
TEST_F(ToolMenuTest, EmptyConfigurationFileIsReported) {
    WriteConfig("");
    EXPECT_TRUE(Start());
    EXPECT_EQ(Recorder.Errors, std::vector<std::string>{"No root element found in xml"});
}

TEST_F(ToolMenuTest, AboutShowsItsThreeLines) {
    ASSERT_TRUE(Start());
    ToolMenu->ShowAbout(nullptr);
    ASSERT_EQ(Recorder.Boxes.size(), 1u);
    const RecordedBox& box = Recorder.Boxes[0];
    EXPECT_EQ(box.Caption, "消息");
    EXPECT_EQ(box.Type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.Owner, &Window);
    // Position 0 means that the text begins with this line.
    EXPECT_EQ(box.Text.find("说明：自己开发过程中经常使用的小工具\r\n"), 0u);
    EXPECT_NE(box.Text.find("\r\n日期：2009-8-11"), std::string::npos);
}

TEST_F(ToolMenuTest, EveryClickOfTheTranslatorEntryOpensAWindowOfItsOwn) {
    // Keeps a port that refuses connections for the whole test, so the windows get a quick failure
    // and no real server is contacted.
    const LoopbackPort refusing(LoopbackPort::Refusing);
    const std::string closed = refusing.Address() + "/";
    // Set before the clicks, so that the address is in place when the windows open.
    ScopedEnv address("LS_PROBE_ADDRESS", closed.c_str());
    ASSERT_TRUE(Start());
    const TMenuItem* root = ToolMenu->RootItem();
    TMenuItem* entry = nullptr;
    // Searched by caption, because the entry's position differs between the builds: the ActiveX
    // entry comes before it in one of them.
    for (int i = 0; i < root->Count(); ++i) {
        if (root->Items(i)->Caption() == "Google翻译工具") {
            entry = root->Items(i);
        }
    }
    ASSERT_NE(entry, nullptr);
    entry->Click();
    entry->Click();
    // The windows come from the translator's library: known by class name.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("TFormTranslate")) {
            windows.emplace_back(widget);
        }
    }
    ASSERT_EQ(windows.size(), 2u);
    // Finds the connection monitor among the direct children of a window, again by class name, and
    // gives null when there is none.
    const auto monitor = [](QWidget* window) -> QObject* {
        for (QObject* child : window->children()) {
            if (child->inherits("TLsCheckInternetConnect")) {
                return child;
            }
        }
        return nullptr;
    };
    EXPECT_NE(monitor(windows[0]), nullptr);
    EXPECT_NE(monitor(windows[0]), monitor(windows[1]));
    for (const QPointer<QWidget>& window : windows) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->parentWidget(), nullptr);
        window->close();
    }
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // pending deletions are delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(windows[0] || windows[1]);
    EXPECT_TRUE(Recorder.Boxes.empty());
    // Gives the library's workers up to five seconds to finish, so that none is still running when
    // the test ends.
    EXPECT_TRUE(TranslatorLibrary::WaitForWorkers(std::chrono::milliseconds(5000)));
}

TEST_F(ToolMenuTest, ActiveXEntryWritesItsValueAndSaysSoOnEveryClick) {
    ASSERT_TRUE(Start());
    if constexpr (!BuildProfile::kHasActiveXWizard) {
        // The Delphi 7 build has no such entry.
        EXPECT_FALSE(AddinMenuLines().contains(FromAnsi("D2007 ActiveX Control向导")));
        return;
    }
    // Index 3 holds only without external tools: the encryption entry is 0, the separator 1, the
    // tool settings 2. A tools submenu would move this entry to 4.
    TMenuItem* entry = ToolMenu->RootItem()->Items(3);
    ASSERT_EQ(entry->Caption(), "D2007 ActiveX Control向导");
    entry->Click();
    // The second click finds the value already written and must report success all the same.
    entry->Click();
    ASSERT_EQ(Recorder.Boxes.size(), 2u);
    for (const RecordedBox& box : Recorder.Boxes) {
        EXPECT_EQ(box.Text, "向导注册成功！请重启IDE");
        EXPECT_EQ(box.Caption, "消息");
        EXPECT_EQ(box.Type, MB_OK | MB_ICONINFORMATION);
    }
    TRegistry registry;
    // With false the key is not created here, so opening it succeeds only if the click made it.
    ASSERT_TRUE(registry.OpenKey(
        std::string(IdeVersions::Of(IdeVersion::D2007).Release.RegistryKey) + "\\Type Library",
        false));
    EXPECT_EQ(registry.ReadString("ActiveXWizard"), "True");
}

TEST_F(ToolMenuTest, ListStyleIsReadFromTheRoot) {
    struct Case {
        const char* Value;
        bool Large;
    };
    // True and yes count as large; 1, empty text and False do not.
    for (const Case& c : {Case{"True", true}, Case{"yes", true}, Case{"1", false}, Case{"", false},
                          Case{"False", false}}) {
        WriteConfig("<OutToolsCfg ListViewStyleLarge=\"" + std::string(c.Value) + "\"/>");
        // The style is read while the add-in starts, so every value needs a full load and unload.
        LsToolsMenu::Initialize();
        ASSERT_TRUE(LsToolsMenu::InitWizard(Services->AsInterface(), ConfigFile));
        EXPECT_EQ(ToolMenu->Tools().LargeIcons(), c.Large) << c.Value;
        LsToolsMenu::Finalize();
    }
}

// The host of the other IDE version answers none of this build's
// identifiers that differ between the versions.
TEST_F(ToolMenuTest, HostOfTheOtherVersionFailsCleanly) {
    // Whichever version this build is for, the host gets the other one.
    const IdeVersion other =
        BuildProfile::kIdeVersion == IdeVersion::D7 ? IdeVersion::D2007 : IdeVersion::D7;
    IPtr<THostServices> otherHost(new THostServices(other, &Window));
    BorlandIDEServices = otherHost->AsInterface();
    const QStringList before = HostMenus(Window);
    LsToolsMenu::Initialize();
    // Unlike a broken tools file, a host without the needed interfaces makes the start fail, and
    // no menu is left behind.
    EXPECT_FALSE(LsToolsMenu::InitWizard(otherHost->AsInterface(), ConfigFile));
    LsToolsMenu::Finalize();
    EXPECT_EQ(HostMenus(Window), before);
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    // The message begins with the general error and also names the interface that was asked for.
    EXPECT_EQ(Recorder.Errors[0].find("Interface not supported"), 0u);
    EXPECT_NE(Recorder.Errors[0].find("IOTAServices"), std::string::npos);
}

}  // namespace
