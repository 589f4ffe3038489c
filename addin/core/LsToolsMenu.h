#pragma once
// The add-in's menu controller: the "青岚工具" menu in the IDE's main menu, the
// external tools' entries and their hotkeys. It owns the tools configuration
// and follows every change saved to it; the manager window changes the
// configuration and never reaches into the menu.

#include "addin/core/LsShortCutList.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ShortCut.h"
#include "platform/winapi/Windows.h"

#include <QPointer>
#include <memory>
#include <string>

class TIdeToolEditor;
class TToolRuns;
class TToolsConfig;
struct TToolChange;

class TLsToolMenu {
public:
    // Asks the host for its main window; raises when the host does not answer.
    TLsToolMenu();
    // Removes the binding, then the menu; the configuration is not saved.
    ~TLsToolMenu();
    TLsToolMenu(const TLsToolMenu&) = delete;
    TLsToolMenu& operator=(const TLsToolMenu&) = delete;

    // Builds the menu with the tools of that file; raises when it does not
    // load, and the menu then ends after "加密工具".
    void BuildMenu(const std::string& configFileName);
    void RunTool(TObject* sender);

    void ShowEncryptTool(TObject* sender);
    void ShowOutToolsManager(TObject* sender);
    void EnableActiveXWizard(TObject* sender);
    void ShowTranslator(TObject* sender);
    // A translator window on the editor's selection, which it may replace.
    void TranslateSelection(TObject* sender);
    void ShowAbout(TObject* sender);

    void RemoveMenu();

    // Read by tests and benchmarks; nil until built, and once the host
    // freed its menus.
    TMenuItem* RootItem() const { return FRootItem; }
    TMenuItem* ToolsItem() const { return FToolsItem; }
    TLsShortCutList& ShortCuts() const { return *FShortCutList; }
    TToolsConfig& Tools() const { return *FTools; }

private:
    void LoadExternalTools();
    void ShowTools();
    TMenuItem* AddEntry(TMenuItem* parent, const std::string& caption,
                        void (TLsToolMenu::*handler)(TObject*));
    TNotifyEvent RunToolHandler();
    TMenuItem* NewToolEntry(int index);
    // The caption and the key of the tool at that place in file order.
    void ShowToolEntry(TMenuItem* entry, int index);
    void AddToolEntry();
    void RemoveToolEntry(int index);
    void ToolsChanged(const TToolChange& change);
    // Hands every key of the tools to its tool and the list to the host again.
    void BindToolKeys();
    std::string MenuKeyOwner(TShortCut key) const;

    HWND FParentHandle = nullptr;
    TMainMenu* FMainMenu = nullptr;
    std::unique_ptr<TToolsConfig> FTools;
    std::unique_ptr<TLsShortCutList> FShortCutList;
    // What the tools' macros read of the IDE's editor.
    std::unique_ptr<TIdeToolEditor> FEditor;
    // The tools started with their output read; they use the editor.
    std::unique_ptr<TToolRuns> FRuns;
    // The host frees its menus with its window; the add-in's items go with
    // them, maybe before the library is unloaded.
    QPointer<TMenuItem> FRootItem;
    QPointer<TMenuItem> FToolsItem;
};

// The key of "翻译选中文本", which neither the host nor the add-in uses.
inline constexpr TShortCut TranslateSelectionKey = scShift | scCtrl | 'T';

// The one controller of the process, alive while the library is loaded.
extern TLsToolMenu* ToolMenu;

namespace LsToolsMenu {

// Library load and unload; the unload also works when the load failed.
void Initialize();
void Finalize();
// The tools file of the running IDE, beside its program.
std::string DefaultConfigFile();
// The entry point's work, with the tools of that file; never lets an
// exception out.
bool InitWizard(void* services, const std::string& configFileName);

}  // namespace LsToolsMenu
