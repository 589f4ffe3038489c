#pragma once
// Unit LsFrmOutTools: the external tools manager. Lists the configured tools
// with their icons and lets the user add, modify, delete and start them,
// open a tool's folder and switch between a detail table and an icon view.
// Every change goes to the tools configuration, which saves it and tells the
// menu; the list follows once the change is saved. Below the list, not in
// the original design, the selected tool's whole parameters and folder.

#include "platform/vcl/ImageList.h"
#include "platform/vcl/ShortCut.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class TListView;
class TMenuItem;
class TPopupMenu;
class TShellIconCache;
class TStatusBar;
class TToolEditor;
class TToolRuns;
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
    QWidget* PanelDetails;
    QLabel* LabelParameters;
    QPlainTextEdit* MemoParameters;
    QLabel* LabelWorkDir;
    QPlainTextEdit* MemoWorkDir;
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
    // Where started tools are read; null: started as the shell starts them.
    TToolRuns* ToolRuns = nullptr;

    // Fills the rows and the image lists from the configuration, replacing
    // what they showed, and shows the stored view style.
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

protected:
    // A row's tooltip in the detail table: its tool's path, parameters and folder.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateDetails();
    TMenuItem* AddPopupEntry(const char* name, const char* caption,
                             void (TFrmOutTools::*handler)());
    // Appends the file's first icon to both image lists; -1 when it has none.
    int AddToolIcon(const std::string& path);
    void AddRow(const TExternalTool& tool);
    // The tool a row shows; null when the list has no tool there.
    const TExternalTool* ToolOfRow(int row) const;
    // The selected row's tool in file order; -1 without a selection, and
    // also, once said so, for a row that has no tool any more.
    int SelectedTool();
    void ShowViewStyle();
    void ShowSelectedDetails();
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
