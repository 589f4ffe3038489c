#include "addin/core/LsToolsMenu.h"

#include "addin/core/BuildProfile.h"
#include "addin/core/IdeServices.h"
#include "addin/encrypt/LsFormEncrpt.h"
#include "addin/outtools/LsFrmOutTools.h"
#include "addin/translate/TranslatorLibrary.h"
#include "addin/wizard/SdkWizard.h"
#include "platform/ota/IdeVersions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/ModulePath.h"
#include "platform/winapi/Registry.h"
#include "platform/winapi/ShellApi.h"
#include "platform/xml/NativeXml.h"

#include <filesystem>

TLsToolMenu* ToolMenu = nullptr;

namespace {

constexpr const char* kConfigFile = "OutToolsCfg.cfg";
constexpr const char* kRootName = "OutToolsCfg";
constexpr const char* kNoShortCut = "无";

// Where the Delphi 2007 IDE looks whether its ActiveX Control wizard is on.
std::string ActiveXKey() {
    return std::string(IdeVersions::Of(IdeVersion::D2007).Release.RegistryKey) + "\\Type Library";
}

void ShowInfo(HWND owner, const std::string& text) {
    MessageBoxA(owner, text.c_str(), "消息", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

TLsToolMenu::TLsToolMenu() : FShortCutList(std::make_unique<TLsShortCutList>()) {
    FParentHandle = IdeServices::Get<IOTAServices>()->GetParentHandle();
}

TLsToolMenu::~TLsToolMenu() {
    FShortCutList.reset();
    RemoveMenu();
    FXml.reset();
}

std::string TLsToolMenu::ConfigFileName() {
    return ModulePath::ExeFolder() + kConfigFile;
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

void TLsToolMenu::BuildMenu() {
    FMainMenu = IdeServices::Get<INTAServices>()->GetMainMenu();
    FRootItem = new TMenuItem();
    FRootItem->SetCaption("青岚工具");
    FMainMenu->Items()->Add(FRootItem);

    AddEntry(FRootItem, "加密工具", &TLsToolMenu::ShowEncryptTool);
    LoadExternalTools();
    AddEntry(FRootItem, "-", nullptr);
    AddEntry(FRootItem, "外壳工具设置", &TLsToolMenu::ShowOutToolsManager);
    if constexpr (BuildProfile::kHasActiveXWizard) {
        AddEntry(FRootItem, "D2007 ActiveX Control向导", &TLsToolMenu::EnableActiveXWizard);
    }
    AddEntry(FRootItem, "Google翻译工具", &TLsToolMenu::ShowTranslator);
    AddEntry(FRootItem, "-", nullptr);
    AddEntry(FRootItem, "关于", &TLsToolMenu::ShowAbout);
}

void TLsToolMenu::LoadExternalTools() {
    FXml = std::make_unique<TNativeXml>(kRootName);
    const std::string fileName = ConfigFileName();
    if (!std::filesystem::exists(CodePage::AnsiToUtf8(fileName))) {
        FXml->Root()->WriteAttributeString("ListViewStyleLarge", "False");
        FLargeIcons = false;
        return;
    }
    FXml->LoadFromFile(fileName);
    TXmlNode* root = FXml->Root();
    FLargeIcons = root->ReadAttributeBool("ListViewStyleLarge", false);
    if (root->NodeCount() == 0) {
        return;
    }

    // Parented only once it is complete, so a half-built submenu never shows.
    auto toolsItem = std::make_unique<TMenuItem>();
    toolsItem->SetCaption("外壳工具");
    FShortCutList->UnregisterBinding();
    for (int i = 0; i < root->NodeCount(); ++i) {
        TXmlNode* tool = root->Nodes(i);
        TMenuItem* entry = NewToolEntry(tool->ReadAttributeString("ToolName"),
                                        tool->ReadAttributeString("ToolPath"), i);
        toolsItem->Add(entry);
        const std::string shortCutText = tool->ReadAttributeString("ShortCut", kNoShortCut);
        if (shortCutText != kNoShortCut) {
            entry->SetShortCut(Menus::TextToShortCut(shortCutText));
            AddShortCut(entry->ShortCut(), entry->Hint());
        }
    }
    FShortCutList->RegisterBinding();
    FToolsItem = toolsItem.release();
    FRootItem->Add(FToolsItem);
}

TMenuItem* TLsToolMenu::NewToolEntry(const std::string& name, const std::string& path, int tag) {
    auto* entry = new TMenuItem();
    entry->SetCaption(name);
    entry->SetHint(path);
    entry->SetTag(tag);
    entry->SetOnClick(RunToolHandler());
    return entry;
}

TMenuItem* TLsToolMenu::AddToolEntry(const std::string& name, const std::string& path) {
    if (!FToolsItem) {
        FToolsItem = new TMenuItem();
        FToolsItem->SetCaption("外壳工具");
        FRootItem->Insert(1, FToolsItem);
    }
    TMenuItem* entry = NewToolEntry(name, path, FToolsItem->Count());
    FToolsItem->Add(entry);
    return entry;
}

void TLsToolMenu::UpdateToolEntry(int index, const std::string& name, TShortCut shortCut) {
    TMenuItem* entry = FToolsItem->Items(index);
    entry->SetCaption(name);
    entry->SetShortCut(shortCut);
}

void TLsToolMenu::RemoveTool(int index) {
    std::unique_ptr<TMenuItem> entry(FToolsItem->Items(index));
    FToolsItem->Remove(entry.get());
    // Tags stay the entries' indices, which RunTool reads.
    for (int i = index; i < FToolsItem->Count(); ++i) {
        FToolsItem->Items(i)->SetTag(i);
    }
    const TShortCut key = entry->ShortCut();
    if (TLsShortCut* shortCut = key ? FShortCutList->Find(key, entry->Hint()) : nullptr) {
        FShortCutList->Delete(shortCut);
        // Another tool with the same key takes it over, as at a start.
        for (int i = 0; i < FToolsItem->Count() && !FShortCutList->Find(key); ++i) {
            if (FToolsItem->Items(i)->ShortCut() == key) {
                AddShortCut(key, FToolsItem->Items(i)->Hint());
            }
        }
    }
    if (FToolsItem->Count() == 0) {
        delete FToolsItem.data();
        FShortCutList->UnregisterBinding();
        return;
    }
    RebindShortCuts();
}

void TLsToolMenu::RunTool(TObject* sender) {
    std::string path;
    if (auto* shortCut = dynamic_cast<TLsShortCut*>(sender)) {
        path = shortCut->FPath;
    } else if (auto* entry = dynamic_cast<TMenuItem*>(sender)) {
        path = FToolsItem->Items(static_cast<int>(entry->Tag()))->Hint();
    }
    ShellExecuteA(FParentHandle, "OPEN", path.c_str(), "", "", SW_SHOWNORMAL);
}

void TLsToolMenu::ShowEncryptTool(TObject*) {
    // No owner, so each window lives on its own; it frees itself on close.
    (new TLsFrmEncrypt())->show();
}

void TLsToolMenu::ShowOutToolsManager(TObject*) {
    TFrmOutTools window;
    window.FXml = FXml.get();
    (FLargeIcons ? window.N6 : window.N5)->Click();
    window.LoadToolList();
    Forms::ShowModal(window);
}

void TLsToolMenu::ShowTranslator(TObject*) {
    TranslatorLibrary::ShowTranslator();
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

void TLsToolMenu::SetLargeIcons(bool value) {
    if (value == FLargeIcons) {
        return;
    }
    FLargeIcons = value;
    FXml->Root()->WriteAttributeBool("ListViewStyleLarge", value);
    FXml->SaveToFile(ConfigFileName());
}

void TLsToolMenu::AddShortCut(TShortCut key, const std::string& path) {
    if (!FShortCutList || key == 0 || FShortCutList->Find(key)) {
        return;
    }
    FShortCutList->Add(std::make_unique<TLsShortCut>(key, RunToolHandler()))->FPath = path;
}

// Entries are found by key and path: two tools may share a key, and changing
// one tool's key must never re-key the other tool's entry.
void TLsToolMenu::UpdateShortCut(const std::string& path, const std::string& oldText,
                                 const std::string& newText) {
    const TShortCut oldKey = Menus::TextToShortCut(oldText);
    const TShortCut newKey = Menus::TextToShortCut(newText);
    if (oldKey == newKey) {
        return;
    }
    TLsShortCut* entry = oldKey == 0 ? nullptr : FShortCutList->Find(oldKey, path);
    if (newKey == 0) {
        if (!entry) {
            return;
        }
        FShortCutList->Delete(entry);
    } else if (entry) {
        entry->FShortCut = newKey;
    } else {
        FShortCutList->Add(std::make_unique<TLsShortCut>(newKey, RunToolHandler()))->FPath = path;
    }
    RebindShortCuts();
}

void TLsToolMenu::RebindShortCuts() {
    FShortCutList->UnregisterBinding();
    FShortCutList->RegisterBinding();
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

bool InitWizard(void* services) {
    if (!services || !ToolMenu) {
        return false;
    }
    // A configuration that does not load costs the tools, not the add-in.
    GuardedCall([] { ToolMenu->BuildMenu(); });
    // The host keeps the wizard; we keep no reference.
    GuardedCall([] {
        const IPtr<IOTAWizard> wizard(static_cast<IOTAProjectWizard*>(new TLsWinSDKProjectWizard));
        RegisterPackageWizard(wizard.get());
    });
    return true;
}

}  // namespace LsToolsMenu
