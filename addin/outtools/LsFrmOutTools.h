#pragma once
// Unit LsFrmOutTools: the external tools manager. Lists the configured tools
// with their icons and lets the user add, modify, delete and start them,
// open a tool's folder and switch between a detail table and an icon view.
// Every change reaches the configuration document, its file, the add-in's
// menu and the tool hotkeys at once.

#include "platform/vcl/ImageList.h"

#include <QDialog>
#include <memory>
#include <string>

class TListItem;
class TListView;
class TMenuItem;
class TNativeXml;
class TPopupMenu;
class TShellIconCache;
class TStatusBar;
class TXmlNode;

class TFrmOutTools : public QDialog {
    Q_OBJECT

public:
    explicit TFrmOutTools(QWidget* owner = nullptr);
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

    // Lent by the menu controller; never freed here.
    TNativeXml* FXml = nullptr;

    void LoadToolList();

    void ListView1ContextPopup();
    void ListView1DblClick();
    void N1Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();
    void N7Click();

private:
    void CreateControls();
    TMenuItem* AddPopupEntry(const char* name, const char* caption,
                             void (TFrmOutTools::*handler)());
    // Appends the file's first icon to both image lists; -1 when it has none.
    int AddToolIcon(const std::string& path);
    TListItem* AddRow(const std::string& name, const std::string& path,
                      const std::string& shortCutText);
    static std::string RowPath(const TListItem& row);
    // Who else answers to the key, another tool or a host menu entry, as
    // the edit dialog's warning names it; empty for nobody.
    std::string KeyOwner(unsigned short key, const TXmlNode* self) const;

    // Desktop entries and type icons, looked up once for the window's life.
    std::unique_ptr<TShellIconCache> FIcons;
};
