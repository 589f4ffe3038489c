#pragma once
// The add-in's menu controller: the "青岚工具" menu in the IDE's main menu, the
// external tools configuration, the tool entries and their hotkeys.

#include "addin/core/LsShortCutList.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ShortCut.h"
#include "platform/winapi/Windows.h"

#include <QPointer>
#include <memory>
#include <string>

class TNativeXml;

class TLsToolMenu {
public:
    // Asks the host for its main window; raises when the host does not answer.
    TLsToolMenu();
    // Removes the binding, then the menu; the configuration is not saved.
    ~TLsToolMenu();
    TLsToolMenu(const TLsToolMenu&) = delete;
    TLsToolMenu& operator=(const TLsToolMenu&) = delete;

    void BuildMenu();
    void LoadExternalTools();
    void RunTool(TObject* sender);

    void ShowEncryptTool(TObject* sender);
    void ShowOutToolsManager(TObject* sender);
    void EnableActiveXWizard(TObject* sender);
    void ShowTranslator(TObject* sender);
    void ShowAbout(TObject* sender);

    void SetLargeIcons(bool value);

    void AddShortCut(TShortCut key, const std::string& path);
    void UpdateShortCut(const std::string& path, const std::string& oldText,
                        const std::string& newText);
    void RebindShortCuts();

    void RemoveMenu();

    // The manager's changes to the tool entries, index for index with its
    // rows. A new entry goes last, under a "外壳工具" made when it is the first.
    TMenuItem* AddToolEntry(const std::string& name, const std::string& path);
    void UpdateToolEntry(int index, const std::string& name, TShortCut shortCut);
    // Takes the entry and its hotkey away; the submenu goes with the last one.
    void RemoveTool(int index);

    // The configuration file beside the running program.
    static std::string ConfigFileName();

    HWND FParentHandle = nullptr;
    std::unique_ptr<TNativeXml> FXml;
    TMainMenu* FMainMenu = nullptr;
    bool FLargeIcons = false;
    std::unique_ptr<TLsShortCutList> FShortCutList;
    // The host frees its menus with its window; the add-in's items go with
    // them, maybe before the library is unloaded.
    QPointer<TMenuItem> FRootItem;
    QPointer<TMenuItem> FToolsItem;

private:
    TMenuItem* AddEntry(TMenuItem* parent, const std::string& caption,
                        void (TLsToolMenu::*handler)(TObject*));
    TNotifyEvent RunToolHandler();
    TMenuItem* NewToolEntry(const std::string& name, const std::string& path, int tag);
};

// The one controller of the process, alive while the library is loaded.
extern TLsToolMenu* ToolMenu;

namespace LsToolsMenu {

// Library load and unload; the unload also works when the load failed.
void Initialize();
void Finalize();
// The entry point's work; never lets an exception out.
bool InitWizard(void* services);

}  // namespace LsToolsMenu
