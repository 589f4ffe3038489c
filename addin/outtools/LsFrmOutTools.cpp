#include "addin/outtools/LsFrmOutTools.h"

#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/ToolRunner.h"
#include "addin/outtools/ToolsConfig.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ShortCut.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/ShellApi.h"
#include "platform/winapi/ShellIcons.h"

#include <QVBoxLayout>

namespace {

constexpr int kShortCutColumn = 1;
constexpr int kParametersColumn = 2;

}  // namespace

TFrmOutTools::TFrmOutTools(TToolsConfig& tools, QWidget* owner)
    : QDialog(owner),
      PopupMenu1(std::make_unique<TPopupMenu>()),
      FTools(tools),
      FListening(tools.Subscribe([this](const TToolChange& change) { ToolsChanged(change); })),
      FIcons(std::make_unique<TShellIconCache>()) {
    CreateControls();
}

// The image lists and the popup go before the widgets, which may still
// repaint while the dialog closes.
TFrmOutTools::~TFrmOutTools() {
    FTools.Unsubscribe(FListening);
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
    ListView1->AddColumn("参数", 200);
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

void TFrmOutTools::AddRow(const TExternalTool& tool) {
    TListItem* row = ListView1->Add();
    row->SetCaption(tool.Name);
    row->SetImageIndex(AddToolIcon(tool.Path));
    row->AddSubItem(tool.Path);
    row->AddSubItem(tool.ShortCut);
    row->AddSubItem(tool.Parameters);
}

// Rows are the tools in file order, one for one.
int TFrmOutTools::SelectedTool() const {
    const TListItem* row = ListView1->Selected();
    return row ? row->Index() : -1;
}

void TFrmOutTools::LoadToolList() {
    ListView1->BeginUpdate();
    for (const TExternalTool& tool : FTools.Tools()) {
        AddRow(tool);
    }
    ListView1->EndUpdate();
}

void TFrmOutTools::ListView1ContextPopup() {
    const bool selected = ListView1->Selected() != nullptr;
    N2->SetVisible(selected);
    N3->SetVisible(selected);
}

void TFrmOutTools::ListView1DblClick() {
    StartTool();
}

void TFrmOutTools::N1Click() {
    AddTool();
}

void TFrmOutTools::N2Click() {
    DeleteTool();
}

void TFrmOutTools::N3Click() {
    ModifyTool();
}

void TFrmOutTools::N5Click() {
    ShowDetails();
}

void TFrmOutTools::N6Click() {
    ShowLargeIcons();
}

void TFrmOutTools::N7Click() {
    OpenToolFolder();
}

void TFrmOutTools::StartTool() {
    if (const int index = SelectedTool(); index >= 0) {
        ToolRunner::Start(FTools.Tools()[index], ToolEditor, this);
    }
}

void TFrmOutTools::OpenToolFolder() {
    if (const int index = SelectedTool(); index >= 0) {
        const std::string& path = FTools.Tools()[index].Path;
        const std::string folder = SysUtils::ExtractFilePath(path);
        ShellExecuteA(this, "OPEN", folder.c_str(), "", "", SW_SHOWNORMAL);
    }
}

// The view follows the stored style only once it is saved.
void TFrmOutTools::ShowDetails() {
    FTools.Apply(TToolChange::ViewStyle(false));
    ListView1->SetViewStyle(TViewStyle::vsReport);
    N5->SetChecked(true);
    N6->SetChecked(false);
}

void TFrmOutTools::ShowLargeIcons() {
    FTools.Apply(TToolChange::ViewStyle(true));
    ListView1->SetViewStyle(TViewStyle::vsIcon);
    N6->SetChecked(true);
    N5->SetChecked(false);
}

std::string TFrmOutTools::KeyOwner(TShortCut key, int self) const {
    if (key == 0) {
        return {};
    }
    const std::vector<TExternalTool>& tools = FTools.Tools();
    for (int i = 0; i < static_cast<int>(tools.size()); ++i) {
        if (i != self && tools[i].Key() == key) {
            return "外壳工具“" + tools[i].Name + "”";
        }
    }
    const std::string menu = FindMenuKeyOwner ? FindMenuKeyOwner(key) : std::string();
    return menu.empty() ? menu : "菜单“" + menu + "”";
}

void TFrmOutTools::AddTool() {
    TFrmModifyOutTools dialog(this);
    dialog.BeginAdd(FTools.Tools());
    dialog.FindKeyOwner = [this](TShortCut key) { return KeyOwner(key, -1); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    FTools.Apply(TToolChange::Add(dialog.Tool()));
}

void TFrmOutTools::DeleteTool() {
    TListItem* row = ListView1->Selected();
    if (!row) {
        return;
    }
    FTools.Apply(TToolChange::Delete(row->Index()));
}

void TFrmOutTools::ModifyTool() {
    TListItem* row = ListView1->Selected();
    if (!row) {
        return;
    }
    const int index = row->Index();
    TFrmModifyOutTools dialog(this);
    dialog.BeginModify(FTools.Tools()[index]);
    dialog.FindKeyOwner = [this, index](TShortCut key) { return KeyOwner(key, index); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    FTools.Apply(TToolChange::Modify(index, dialog.Tool()));
}

void TFrmOutTools::ToolsChanged(const TToolChange& change) {
    switch (change.Kind) {
        case TToolChange::TKind::Add:
            AddRow(FTools.Tools().back());
            break;
        case TToolChange::TKind::Modify: {
            TListItem* row = ListView1->Items(change.Index);
            const TExternalTool& tool = FTools.Tools()[change.Index];
            row->SetCaption(tool.Name);
            row->SetSubItem(kShortCutColumn, tool.ShortCut);
            row->SetSubItem(kParametersColumn, tool.Parameters);
            break;
        }
        case TToolChange::TKind::Delete:
            ListView1->Delete(ListView1->Items(change.Index));
            break;
        case TToolChange::TKind::Reload:
            while (ListView1->Count() > 0) {
                ListView1->Delete(ListView1->Items(ListView1->Count() - 1));
            }
            LoadToolList();
            break;
        case TToolChange::TKind::ViewStyle:
            break;
    }
}
