#include "addin/outtools/LsFrmOutTools.h"

#include "addin/core/LsToolsMenu.h"
#include "addin/outtools/LsFrmModifyOutTools.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HotKey.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ShortCut.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ShellApi.h"
#include "platform/winapi/ShellIcons.h"
#include "platform/xml/NativeXml.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPathColumn = 0;
constexpr int kShortCutColumn = 1;

// Alt and the letter after "&" open a top-level menu of the bar.
TShortCut MnemonicKey(const std::string& caption) {
    const auto amp = caption.find('&');
    if (amp == std::string::npos || amp + 1 >= caption.size()) {
        return 0;
    }
    const char letter = caption[amp + 1];
    if (letter >= 'a' && letter <= 'z') {
        return scAlt | static_cast<TShortCut>(letter - 'a' + 'A');
    }
    if ((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9')) {
        return scAlt | static_cast<TShortCut>(letter);
    }
    return 0;
}

// A caption as the menu shows it, without its mnemonic mark.
std::string Shown(const std::string& caption) {
    std::string shown;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&' && at + 1 < caption.size()) {
            ++at;
        }
        shown += caption[at];
    }
    return shown;
}

// The path ("File|Exit") of the first item below `parent` with the key.
std::string MenuKeyOwner(const TMenuItem& parent, TShortCut key, const TMenuItem* skip) {
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        if (&item == skip) {
            continue;
        }
        if (item.ShortCut() == key) {
            return Shown(item.Caption());
        }
        if (std::string owner = MenuKeyOwner(item, key, skip); !owner.empty()) {
            return Shown(item.Caption()) + "|" + owner;
        }
    }
    return {};
}

}  // namespace

TFrmOutTools::TFrmOutTools(QWidget* owner)
    : QDialog(owner),
      PopupMenu1(std::make_unique<TPopupMenu>()),
      FIcons(std::make_unique<TShellIconCache>()) {
    CreateControls();
}

// The image lists and the popup go before the widgets, which may still
// repaint while the dialog closes.
TFrmOutTools::~TFrmOutTools() {
    ListView1->SetLargeImages(nullptr);
    ListView1->SetSmallImages(nullptr);
    ListView1->SetPopupMenu(nullptr);
}

TMenuItem* TFrmOutTools::AddPopupEntry(const char* name, const char* caption,
                                       void (TFrmOutTools::*handler)()) {
    auto* item = new TMenuItem();
    item->SetName(QLatin1String(name));
    item->SetCaption(caption);
    if (handler) {
        item->SetOnClick([this, handler](TObject*) { (this->*handler)(); });
    }
    PopupMenu1->Items()->Add(item);
    return item;
}

void TFrmOutTools::CreateControls() {
    setObjectName(QStringLiteral("FrmOutTools"));
    setWindowTitle(FromAnsi("外壳工具设置"));
    setFont(Controls::DesignFont("Tahoma", 8));
    resize(754, 405);
    move(0, 0);

    ListView1 = new TListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->AddColumn("名称", 150);
    ListView1->AddColumn("路径位置", 500);
    ListView1->AddColumn("快捷方式", 100);
    ListView1->SetLargeImages(&ImgListLarge);
    ListView1->SetSmallImages(&ImageListSmall);
    ListView1->SetPopupMenu(PopupMenu1.get());
    ListView1->SetOnContextPopup([this](TObject*) { ListView1ContextPopup(); });
    ListView1->SetOnDblClick([this](TObject*) { ListView1DblClick(); });

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->AddPanel("作者：青岚", 150);
    StatusBar1->AddPanel("当前时间：2009-8-11  14：55", 200);
    StatusBar1->AddPanel("外壳程序管理工具", 50);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ListView1, 1);
    layout->addWidget(StatusBar1);

    N1 = AddPopupEntry("N1", "添加", &TFrmOutTools::N1Click);
    N2 = AddPopupEntry("N2", "删除", &TFrmOutTools::N2Click);
    N3 = AddPopupEntry("N3", "修改", &TFrmOutTools::N3Click);
    N4 = AddPopupEntry("N4", "-", nullptr);
    N5 = AddPopupEntry("N5", "详细信息", &TFrmOutTools::N5Click);
    N6 = AddPopupEntry("N6", "大图标方式", &TFrmOutTools::N6Click);
    N7 = AddPopupEntry("N7", "查看文件位置", &TFrmOutTools::N7Click);
    N5->SetChecked(true);
    N6->SetChecked(false);
}

int TFrmOutTools::AddToolIcon(const std::string& path) {
    HICON large = nullptr;
    HICON small = nullptr;
    ExtractIconExA(path.c_str(), 0, &large, &small, 1);
    const int index = ImgListLarge.Add(IconOf(large));
    ImageListSmall.Add(IconOf(small));
    DestroyIcon(large);
    DestroyIcon(small);
    return index;
}

TListItem* TFrmOutTools::AddRow(const std::string& name, const std::string& path,
                                const std::string& shortCutText) {
    TListItem* row = ListView1->Add();
    row->SetCaption(name);
    row->SetImageIndex(AddToolIcon(path));
    row->AddSubItem(path);
    row->AddSubItem(shortCutText);
    return row;
}

std::string TFrmOutTools::RowPath(const TListItem& row) {
    return row.SubItems().at(kPathColumn);
}

void TFrmOutTools::LoadToolList() {
    TXmlNode* root = FXml->Root();
    ListView1->BeginUpdate();
    for (int i = 0; i < root->NodeCount(); ++i) {
        TXmlNode* tool = root->Nodes(i);
        AddRow(tool->ReadAttributeString("ToolName"), tool->ReadAttributeString("ToolPath"),
               tool->ReadAttributeString("ShortCut"))
            ->SetData(tool);
    }
    ListView1->EndUpdate();
}

void TFrmOutTools::ListView1ContextPopup() {
    const bool selected = ListView1->Selected() != nullptr;
    N2->SetVisible(selected);
    N3->SetVisible(selected);
}

void TFrmOutTools::ListView1DblClick() {
    if (TListItem* row = ListView1->Selected()) {
        ShellExecuteA(this, "OPEN", RowPath(*row).c_str(), "", "", SW_SHOWNORMAL);
    }
}

void TFrmOutTools::N7Click() {
    if (TListItem* row = ListView1->Selected()) {
        const std::string path = RowPath(*row);
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        ShellExecuteA(this, "OPEN", folder.c_str(), "", "", SW_SHOWNORMAL);
    }
}

void TFrmOutTools::N5Click() {
    ListView1->SetViewStyle(TViewStyle::vsReport);
    N5->SetChecked(true);
    N6->SetChecked(false);
    ToolMenu->SetLargeIcons(false);
}

void TFrmOutTools::N6Click() {
    ListView1->SetViewStyle(TViewStyle::vsIcon);
    N6->SetChecked(true);
    N5->SetChecked(false);
    ToolMenu->SetLargeIcons(true);
}

std::string TFrmOutTools::KeyOwner(unsigned short key, const TXmlNode* self) const {
    if (key == 0) {
        return {};
    }
    TXmlNode* root = FXml->Root();
    for (int i = 0; i < root->NodeCount(); ++i) {
        const TXmlNode* tool = root->Nodes(i);
        if (tool != self && Menus::TextToShortCut(tool->ReadAttributeString("ShortCut")) == key) {
            return "外壳工具“" + tool->ReadAttributeString("ToolName") + "”";
        }
    }
    const TMenuItem& bar = *ToolMenu->FMainMenu->Items();
    std::string menu;
    for (int i = 0; i < bar.Count() && menu.empty(); ++i) {
        if (MnemonicKey(bar.Items(i)->Caption()) == key) {
            menu = Shown(bar.Items(i)->Caption());
        }
    }
    if (menu.empty()) {
        menu = MenuKeyOwner(bar, key, ToolMenu->FToolsItem);
    }
    return menu.empty() ? menu : "菜单“" + menu + "”";
}

void TFrmOutTools::N1Click() {
    TFrmModifyOutTools dialog(this);
    dialog.FXml = FXml;
    dialog.FAddMode = true;
    dialog.FindKeyOwner = [this](TShortCut key) { return KeyOwner(key, nullptr); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    const std::string name = ToAnsi(dialog.Edit1->text());
    const std::string path = SysUtils::Trim(ToAnsi(dialog.Label3->text()));
    TMenuItem* entry = ToolMenu->AddToolEntry(name, path);
    TListItem* row = AddRow(name, path, dialog.FShortCutText);
    TXmlNode* tool = FXml->Root()->NodeNew("OutTools");
    tool->WriteAttributeString("ToolName", name);
    tool->WriteAttributeString("ToolPath", path);
    tool->WriteAttributeString("ShortCut", dialog.FShortCutText);
    row->SetData(tool);
    FXml->SaveToFile(TLsToolMenu::ConfigFileName());
    entry->SetShortCut(Menus::TextToShortCut(dialog.FShortCutText));
    ToolMenu->AddShortCut(entry->ShortCut(), path);
    ToolMenu->RebindShortCuts();
}

// Deleting saves at once and takes the tool's menu entry and hotkey away
// with it, so the menu, the keys and the file never disagree.
void TFrmOutTools::N2Click() {
    TListItem* row = ListView1->Selected();
    if (!row) {
        return;
    }
    const int index = row->Index();
    static_cast<TXmlNode*>(row->Data())->Delete();
    ListView1->Delete(row);
    // Before the save: should it fail, the menu still matches the list.
    ToolMenu->RemoveTool(index);
    FXml->SaveToFile(TLsToolMenu::ConfigFileName());
}

void TFrmOutTools::N3Click() {
    TListItem* row = ListView1->Selected();
    if (!row) {
        return;
    }
    auto* tool = static_cast<TXmlNode*>(row->Data());
    TFrmModifyOutTools dialog(this);
    dialog.FXml = nullptr;
    dialog.FAddMode = false;
    dialog.FNode = tool;
    dialog.Button1->setEnabled(false);
    dialog.Label3->setText(FromAnsi(RowPath(*row)));
    dialog.Edit1->setText(FromAnsi(row->Caption()));
    const std::string oldText = row->SubItems().at(kShortCutColumn);
    dialog.HotKey1->SetHotKey(Menus::TextToShortCut(oldText));
    dialog.FindKeyOwner = [this, tool](TShortCut key) { return KeyOwner(key, tool); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    const std::string name = ToAnsi(dialog.Edit1->text());
    row->SetCaption(name);
    row->SetSubItem(kShortCutColumn, dialog.FShortCutText);
    tool->WriteAttributeString("ToolName", name);
    tool->WriteAttributeString("ShortCut", dialog.FShortCutText);
    FXml->SaveToFile(TLsToolMenu::ConfigFileName());
    ToolMenu->UpdateShortCut(ToAnsi(dialog.Label3->text()), oldText, dialog.FShortCutText);
    ToolMenu->UpdateToolEntry(row->Index(), name, Menus::TextToShortCut(dialog.FShortCutText));
}
