#include "addin/core/LsToolsMenu.h"

#include "addin/core/IdeToolEditor.h"
#include "addin/encrypt/LsFormEncrpt.h"
#include "addin/ide/BuildProfile.h"
#include "addin/ide/IdeServices.h"
#include "addin/outtools/LsFrmOutTools.h"
#include "addin/outtools/LsFrmToolParameters.h"
#include "addin/outtools/ToolKeys.h"
#include "addin/outtools/ToolRunner.h"
#include "addin/outtools/ToolRuns.h"
#include "addin/outtools/ToolsConfig.h"
#include "addin/translate/TranslatorLibrary.h"
#include "addin/wizard/SdkWizard.h"
#include "platform/ota/IdeVersions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/KeyMap.h"
#include "platform/vcl/MenuKeys.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/InstallLayout.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/Registry.h"

#include <QAction>
#include <QWidget>
#include <functional>

TLsToolMenu* ToolMenu = nullptr;

namespace {

constexpr const char* kConfigFile = "OutToolsCfg.cfg";

// Where the Delphi 2007 IDE looks whether its ActiveX Control wizard is on.
std::string ActiveXKey() {
    return std::string(IdeVersions::Of(IdeVersion::D2007).Release.RegistryKey) + "\\Type Library";
}

void ShowInfo(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), "消息", MB_OK | MB_ICONINFORMATION);
}

// The editor's selection as the translator takes it: the tools' target,
// which checks that its text is still there before it writes.
class TTranslatorTarget final : public TTranslatorSelection {
public:
    explicit TTranslatorTarget(std::unique_ptr<TToolTarget> target) : FTarget(std::move(target)) {}

    const std::string& Text() const override { return FTarget->Text(); }

    // Called from the translator's library: no exception goes back there.
    bool Replace(const std::string& text) override {
        bool replaced = false;
        GuardedCall([&] { replaced = FTarget->Replace(text); });
        return replaced;
    }

private:
    std::unique_ptr<TToolTarget> FTarget;
};

}  // namespace

TLsToolMenu::TLsToolMenu()
    : FShortCutList(std::make_unique<TLsShortCutList>()),
      FEditor(std::make_unique<TIdeToolEditor>()),
      FRuns(std::make_unique<TToolRuns>(FEditor.get())) {
    FParentHandle = IdeServices::Get<IOTAServices>()->GetParentHandle();
}

TLsToolMenu::~TLsToolMenu() {
    FShortCutList.reset();
    RemoveMenu();
    FTools.reset();
}

TMenuItem* TLsToolMenu::AddEntry(TMenuItem* parent, const std::string& caption,
                                 void (TLsToolMenu::*handler)(TObject*)) {
    auto* item = new TMenuItem();
    item->SetCaption(caption);
    if (handler) {
        item->SetOnClick([this, handler](TObject* sender) { (this->*handler)(sender); });
    }
    parent->Add(item);
    return item;
}

TNotifyEvent TLsToolMenu::RunToolHandler() {
    return [this](TObject* sender) { RunTool(sender); };
}

void TLsToolMenu::BuildMenu(const std::string& configFileName) {
    FMainMenu = IdeServices::Get<INTAServices>()->GetMainMenu();
    FRootItem = new TMenuItem();
    FRootItem->SetCaption("青岚工具");
    FMainMenu->Items()->Add(FRootItem);

    AddEntry(FRootItem, "加密工具", &TLsToolMenu::ShowEncryptTool);
    FTools = std::make_unique<TToolsConfig>(configFileName);
    FTools->Subscribe([this](const TToolChange& change) { ToolsChanged(change); });
    LoadExternalTools();
    AddEntry(FRootItem, "-", nullptr);
    AddEntry(FRootItem, "外壳工具设置", &TLsToolMenu::ShowOutToolsManager);
    if constexpr (BuildProfile::kHasActiveXWizard) {
        AddEntry(FRootItem, "D2007 ActiveX Control向导", &TLsToolMenu::EnableActiveXWizard);
    }
    AddEntry(FRootItem, "Google翻译工具", &TLsToolMenu::ShowTranslator);
    TMenuItem* selection = AddEntry(FRootItem, "翻译选中文本", &TLsToolMenu::TranslateSelection);
    selection->SetShortCut(TranslateSelectionKey);
    // On the main window, so the key works before the menu was ever shown;
    // a tool given the same key comes first, through the keymap.
    selection->Action()->setShortcut(KeyMap::ShortCutToQt(TranslateSelectionKey));
    if (FParentHandle) {
        FParentHandle->addAction(selection->Action());
    }
    AddEntry(FRootItem, "-", nullptr);
    AddEntry(FRootItem, "关于", &TLsToolMenu::ShowAbout);
}

void TLsToolMenu::LoadExternalTools() {
    FTools->Load();
    ShowTools();
}

// The submenu and the keys anew, from the whole list.
void TLsToolMenu::ShowTools() {
    delete FToolsItem.data();
    const int count = static_cast<int>(FTools->Tools().size());
    if (count == 0) {
        FShortCutList->Clear();
        return;
    }
    // Parented only once it is complete, so a half-built submenu never shows.
    auto toolsItem = std::make_unique<TMenuItem>();
    toolsItem->SetCaption("外壳工具");
    for (int i = 0; i < count; ++i) {
        toolsItem->Add(NewToolEntry(i));
    }
    FToolsItem = toolsItem.release();
    BindToolKeys();
    FRootItem->Insert(1, FToolsItem);
}

// Every entry shows its tool's key, also one that another tool owns.
TMenuItem* TLsToolMenu::NewToolEntry(int index) {
    auto* entry = new TMenuItem();
    entry->SetHint(FTools->Tools()[index].Path);
    entry->SetTag(index);
    ShowToolEntry(entry, index);
    entry->SetOnClick(RunToolHandler());
    return entry;
}

// Most tools have no key: a new entry's text is then set once.
void TLsToolMenu::ShowToolEntry(TMenuItem* entry, int index) {
    entry->SetCaption(FTools->Tools()[index].Name);
    if (const TShortCut key = FTools->Keys()[index]; key != entry->ShortCut()) {
        entry->SetShortCut(key);
    }
}

void TLsToolMenu::AddToolEntry() {
    if (!FToolsItem) {
        FToolsItem = new TMenuItem();
        FToolsItem->SetCaption("外壳工具");
        FRootItem->Insert(1, FToolsItem);
    }
    FToolsItem->Add(NewToolEntry(FToolsItem->Count()));
}

void TLsToolMenu::RemoveToolEntry(int index) {
    delete FToolsItem->Items(index);
    // Tags stay the entries' indices, which RunTool reads.
    for (int i = index; i < FToolsItem->Count(); ++i) {
        FToolsItem->Items(i)->SetTag(i);
    }
    if (FToolsItem->Count() == 0) {
        delete FToolsItem.data();
    }
}

void TLsToolMenu::ToolsChanged(const TToolChange& change) {
    if (!FRootItem) {
        return;
    }
    const bool listChanged = change.Visit(
        [this](const ToolChange::TAdd&) {
            AddToolEntry();
            return true;
        },
        [this](const ToolChange::TModify& modify) {
            ShowToolEntry(FToolsItem->Items(modify.Index), modify.Index);
            return true;
        },
        [this](const ToolChange::TDelete& removal) {
            RemoveToolEntry(removal.Index);
            return true;
        },
        [this](const ToolChange::TReload&) {
            ShowTools();
            return false;
        },
        [](const ToolChange::TViewStyle&) { return false; });
    if (!listChanged) {
        return;
    }
    if (FTools->Tools().empty()) {
        // As if none had been loaded: no binding at all.
        FShortCutList->Clear();
        return;
    }
    BindToolKeys();
}

// Each key goes to the first tool in file order that has it.
void TLsToolMenu::BindToolKeys() {
    FShortCutList->Clear();
    const std::vector<TExternalTool>& tools = FTools->Tools();
    for (const ToolKeys::TToolKey& owner : ToolKeys::Owners(FTools->Keys())) {
        TLsShortCut* shortCut =
            FShortCutList->Add(std::make_unique<TLsShortCut>(owner.Key, RunToolHandler()));
        shortCut->FPath = tools[owner.Tool].Path;
        shortCut->FTool = owner.Tool;
    }
    FShortCutList->RegisterBinding();
}

void TLsToolMenu::RunTool(TObject* sender) {
    int index = -1;
    if (auto* shortCut = dynamic_cast<TLsShortCut*>(sender)) {
        index = shortCut->FTool;
    } else if (auto* entry = dynamic_cast<TMenuItem*>(sender)) {
        index = entry->Tag();
    }
    ToolRunner::Start(FTools->Tools().at(static_cast<std::size_t>(index)), FEditor.get(),
                      std::bind_front(&TFrmToolParameters::Ask, FParentHandle), FRuns.get());
}

void TLsToolMenu::ShowEncryptTool(TObject*) {
    // No owner, so each window lives on its own; it frees itself on close.
    (new TLsFrmEncrypt())->show();
}

// The window opens on the file as it is now, in its stored view, and
// opening never writes the file.
void TLsToolMenu::ShowOutToolsManager(TObject*) {
    FTools->Refresh();
    TFrmOutTools window(*FTools);
    window.ToolEditor = FEditor.get();
    window.ToolRuns = FRuns.get();
    window.FindMenuKeyOwner = [this](TShortCut key) { return MenuKeyOwner(key); };
    window.LoadToolList();
    Forms::ShowModal(window);
}

std::string TLsToolMenu::MenuKeyOwner(TShortCut key) const {
    return FMainMenu ? MenuKeys::Owner(*FMainMenu->Items(), key, FToolsItem) : std::string();
}

void TLsToolMenu::ShowTranslator(TObject*) {
    TranslatorLibrary::ShowTranslator();
}

// Without a selection the window opens empty.
void TLsToolMenu::TranslateSelection(TObject*) {
    std::unique_ptr<TToolTarget> target = FEditor->SelectionTarget();
    TranslatorLibrary::ShowTranslator(
        target ? std::make_unique<TTranslatorTarget>(std::move(target)) : nullptr);
}

void TLsToolMenu::EnableActiveXWizard(TObject*) {
    TRegistry registry;
    if (registry.OpenKey(ActiveXKey(), true)) {
        registry.WriteString("ActiveXWizard", "True");
        ShowInfo(FParentHandle, "向导注册成功！请重启IDE");
    }
    registry.CloseKey();
}

void TLsToolMenu::ShowAbout(TObject*) {
    ShowInfo(FParentHandle,
             "说明：自己开发过程中经常使用的小工具\r\n作者：青岚\r\n日期：2009-8-11");
}

// The tools submenu goes with the root; both pointers clear themselves.
void TLsToolMenu::RemoveMenu() {
    delete FRootItem.data();
}

namespace LsToolsMenu {

void Initialize() {
    try {
        ToolMenu = new TLsToolMenu();
    } catch (...) {
        Application->HandleException();
    }
}

void Finalize() {
    GuardedCall([] {
        delete ToolMenu;
        ToolMenu = nullptr;
    });
}

std::string DefaultConfigFile() {
    return InstallLayout::SettingsFolder() + kConfigFile;
}

bool InitWizard(void* services, const std::string& configFileName) {
    if (!services || !ToolMenu) {
        return false;
    }
    // A configuration that does not load costs the tools, not the add-in.
    GuardedCall([&configFileName] { ToolMenu->BuildMenu(configFileName); });
    // The host keeps the wizard; we keep no reference.
    GuardedCall([] {
        const IPtr<IOTAWizard> wizard(static_cast<IOTAProjectWizard*>(new TLsWinSDKProjectWizard));
        RegisterPackageWizard(wizard.get());
    });
    return true;
}

}  // namespace LsToolsMenu
