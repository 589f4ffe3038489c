#pragma once
// Unit LsFrmOutTools: the external tools manager. Lists the configured tools
// with their icons and lets the user add, modify, delete and start them,
// open a tool's folder and switch between a detail table and an icon view.
// Every change goes to the tools configuration, which saves it and tells the
// menu; the list follows once the change is saved.

#include "platform/vcl/ImageList.h"
#include "platform/vcl/ShortCut.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class TListItem;
class TListView;
class TMenuItem;
class TPopupMenu;
class TShellIconCache;
class TStatusBar;
class TToolEditor;
class TToolsConfig;
struct TExternalTool;
struct TToolChange;

class TFrmOutTools : public QDialog {
    Q_OBJECT

public:
    // The configuration is lent for the window's life.
    explicit TFrmOutTools(TToolsConfig& tools, QWidget* owner = nullptr);
    ~TFrmOutTools() override;

    TListView* ListView1;
    TStatusBar* StatusBar1;
    std::unique_ptr<TPopupMenu> PopupMenu1;
    TMenuItem* N1;
    TMenuItem* N2;
    TMenuItem* N3;
    TMenuItem* N4;
    TMenuItem* N5;
    TMenuItem* N6;
    TMenuItem* N7;
    TImageList ImgListLarge;
    TImageList ImageListSmall;

    // Names the entry of the host's menus that has the key ("File|Exit");
    // empty for none. Asked by the edit dialog's warning line.
    std::function<std::string(TShortCut key)> FindMenuKeyOwner;
    // What the tools' macros read; null: no file is open. Not owned.
    TToolEditor* ToolEditor = nullptr;

    void LoadToolList();

    void ListView1ContextPopup();
    void ListView1DblClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();
    void N7Click();

    void AddTool();
    void DeleteTool();
    void ModifyTool();
    void ShowDetails();
    void ShowLargeIcons();
    void OpenToolFolder();
    void StartTool();

private:
    void CreateControls();
    TMenuItem* AddPopupEntry(const char* name, const char* caption,
                             void (TFrmOutTools::*handler)());
    // Appends the file's first icon to both image lists; -1 when it has none.
    int AddToolIcon(const std::string& path);
    void AddRow(const TExternalTool& tool);
    // The selected row's tool in file order; -1 without a selection.
    int SelectedTool() const;
    // Who else answers to the key, another tool or a host menu entry, as
    // the edit dialog's warning names it; empty for nobody.
    std::string KeyOwner(TShortCut key, int self) const;

    // The rows follow the configuration's saved changes.
    void ToolsChanged(const TToolChange& change);

    TToolsConfig& FTools;
    int FListening;
    // Desktop entries and type icons, looked up once for the window's life.
    std::unique_ptr<TShellIconCache> FIcons;
};
