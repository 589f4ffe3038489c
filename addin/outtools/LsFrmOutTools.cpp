/*
 * Shows the configured external tools as a list, in a report or a large-icon view, from which the
 * user starts, adds, changes and deletes them. A menu handler turns the selected row into an index
 * and hands a change to the configuration; it does not touch the rows itself. They are altered in
 * ToolsChanged, which the dialog subscribes to the configuration, and in LoadToolList, which
 * rebuilds them all. A row's number doubles as the tool's index, so rows and tools must keep the
 * same order. The constructor leaves the list empty until LoadToolList runs or a tool is added.
 */
#include "addin/outtools/LsFrmOutTools.h"

#include "addin/outtools/LsFrmModifyOutTools.h"
#include "addin/outtools/LsFrmToolParameters.h"
#include "addin/outtools/ToolRunner.h"
#include "addin/outtools/ToolsConfig.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ShortCut.h"
#include "platform/vcl/StatusBar.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/ShellApi.h"
#include "platform/winapi/ShellIcons.h"

#include <QEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {

// Sub-items after the caption.
constexpr int kShortCutColumn = 1;
// Counted from zero in the order AddRow adds the sub-items. Number 0 is the path, which needs no
// constant here because modifying a tool keeps its file.
constexpr int kParametersColumn = 2;
constexpr int kWorkDirColumn = 3;

// The designed three columns and the two added later share the designed
// width, with room for the vertical scroll bar: nothing scrolls sideways.
// The hotkey column takes the longest hotkey text whole; the others show
// the rest of a long text in the tooltip and the details.
constexpr struct {
    const char* Caption;
    // In pixels: 120 + 220 + 120 + 150 + 120 = 730, which leaves 24 of the dialog's initial width
    // of 754.
    int Width;
} kColumns[] = {
    {"名称", 120}, {"路径位置", 220}, {"快捷方式", 120}, {"参数", 150}, {"起始目录", 120},
};

// Text lines each field of the details shows before it scrolls.
constexpr int kDetailLines = 2;
constexpr int kDetailMargin = 2;

// Read-only, wrapped anywhere, so a path without blanks shows whole.
QPlainTextEdit* NewDetailMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The margin also enters the height below, once above and once under the text. With a line
    // spacing of 13 and a frame of 1, the field is 2 * (13 + 1) + 2 * (1 + 2) = 34 pixels high.
    memo->document()->setDocumentMargin(kDetailMargin);
    // A line's box is a pixel taller than the font's line spacing.
    memo->setFixedHeight(kDetailLines * (memo->fontMetrics().lineSpacing() + 1) +
                         2 * (memo->frameWidth() + kDetailMargin));
    return memo;
}

QLabel* NewDetailLabel(QWidget* parent, const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(FromAnsi(text), parent);
    label->setObjectName(QLatin1String(name));
    // At the top, so the label stands beside the first line of its taller field.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The configuration must outlive the dialog, whose destructor still unsubscribes from it. The
// popup menu has to exist before CreateControls, which gives it to the list and fills it.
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
    // The subscribed callback holds a bare pointer to this dialog, so a change announced after the
    // dialog is gone must no longer reach it.
    FTools.Unsubscribe(FListening);
    ListView1->SetLargeImages(nullptr);
    ListView1->SetSmallImages(nullptr);
    ListView1->SetPopupMenu(nullptr);
}

// Entries are appended, so the order of the calls is the order in the menu. A null handler, as the
// "-" entry passes, leaves the click unset, since calling through a null member pointer is
// undefined.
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
    // Set before the children are created: they inherit the font, and NewDetailMemo fixes its
    // height from the font metrics it finds at that moment.
    setFont(Controls::DesignFont("Tahoma", 8));
    resize(754, 405);
    move(0, 0);

    ListView1 = new TListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    for (const auto& column : kColumns) {
        ListView1->AddColumn(column.Caption, column.Width);
    }
    // Both ends of a long path say more than its start alone.
    ListView1->ReportView()->setTextElideMode(Qt::ElideMiddle);
    // Qt delivers tooltip events to the viewport, not to the table around it, and their positions
    // are relative to the viewport, as indexAt expects.
    ListView1->ReportView()->viewport()->installEventFilter(this);
    ListView1->SetLargeImages(&ImgListLarge);
    ListView1->SetSmallImages(&ImageListSmall);
    ListView1->SetPopupMenu(PopupMenu1.get());
    ListView1->SetOnContextPopup([this](TObject*) { ListView1ContextPopup(); });
    ListView1->SetOnDblClick([this](TObject*) { ListView1DblClick(); });
    // Both views share one selection.
    connect(ListView1->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guard([this] { ShowSelectedDetails(); }));
    // The selection handler connected above writes to these fields. Nothing can be selected before
    // they exist, because the list has no rows yet.
    CreateDetails();

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->AddPanel("作者：青岚", 150);
    StatusBar1->AddPanel("当前时间：2009-8-11  14：55", 200);
    StatusBar1->AddPanel("外壳程序管理工具", 50);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the list has a stretch factor, so it takes the extra height when the dialog grows.
    layout->addWidget(ListView1, 1);
    layout->addWidget(PanelDetails);
    layout->addWidget(StatusBar1);

    N1 = AddPopupEntry("N1", "添加", &TFrmOutTools::N1Click);
    N2 = AddPopupEntry("N2", "删除", &TFrmOutTools::N2Click);
    N3 = AddPopupEntry("N3", "修改", &TFrmOutTools::N3Click);
    N4 = AddPopupEntry("N4", "-", nullptr);
    N5 = AddPopupEntry("N5", "详细信息", &TFrmOutTools::N5Click);
    N6 = AddPopupEntry("N6", "大图标方式", &TFrmOutTools::N6Click);
    N7 = AddPopupEntry("N7", "查看文件位置", &TFrmOutTools::N7Click);
    // Matches the report view until ShowViewStyle sets both marks from the stored style.
    N5->SetChecked(true);
    N6->SetChecked(false);
}

// Under the list, inside the designed height: the list gives up the room.
void TFrmOutTools::CreateDetails() {
    PanelDetails = new QWidget(this);
    PanelDetails->setObjectName(QStringLiteral("PanelDetails"));
    MemoParameters = NewDetailMemo(PanelDetails, "MemoParameters");
    MemoWorkDir = NewDetailMemo(PanelDetails, "MemoWorkDir");
    LabelParameters = NewDetailLabel(PanelDetails, "LabelParameters", "参数", MemoParameters);
    LabelWorkDir = NewDetailLabel(PanelDetails, "LabelWorkDir", "起始目录", MemoWorkDir);
    auto* grid = new QGridLayout(PanelDetails);
    grid->setContentsMargins(4, 3, 4, 3);
    grid->setSpacing(3);
    grid->addWidget(LabelParameters, 0, 0);
    grid->addWidget(MemoParameters, 0, 1);
    grid->addWidget(LabelWorkDir, 1, 0);
    grid->addWidget(MemoWorkDir, 1, 1);
    grid->setColumnStretch(1, 1);
}

// Each call adds one image to both lists, so the one index returned serves the large and the small
// icon alike. A file without icons leaves both handles null, and the lists still grow together.
int TFrmOutTools::AddToolIcon(const std::string& path) {
    HICON large = nullptr;
    HICON small = nullptr;
    ExtractIconExA(path.c_str(), 0, &large, &small, 1);
    const int index = ImgListLarge.Add(IconOf(large));
    ImageListSmall.Add(IconOf(small));
    // ExtractIconExA hands over ownership of the icons, so they are destroyed here once the lists
    // have their images.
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
    row->AddSubItem(tool.WorkDir);
}

// Rows are the tools in file order, one for one.
const TExternalTool* TFrmOutTools::ToolOfRow(int row) const {
    const std::vector<TExternalTool>& tools = FTools.Tools();
    return row >= 0 && row < static_cast<int>(tools.size()) ? &tools[row] : nullptr;
}

// Gives -1 both when nothing is selected, silently, and when the row has no tool behind it, with a
// message. Callers need only test for a negative index.
int TFrmOutTools::SelectedTool() {
    const TListItem* row = ListView1->Selected();
    if (!row) {
        return -1;
    }
    if (!ToolOfRow(row->Index())) {
        MessageBoxA(this, "所选的外壳工具已不存在", "消息", MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    return row->Index();
}

void TFrmOutTools::LoadToolList() {
    ListView1->BeginUpdate();
    while (ListView1->Count() > 0) {
        ListView1->Delete(ListView1->Items(ListView1->Count() - 1));
    }
    // The rows go first, so none refers to an image that is gone. Assigning to the same members
    // keeps valid the addresses given to the list in CreateControls, and the indexes start afresh.
    ImgListLarge = TImageList();
    ImageListSmall = TImageList();
    for (const TExternalTool& tool : FTools.Tools()) {
        AddRow(tool);
    }
    ListView1->EndUpdate();
    ShowViewStyle();
    ShowSelectedDetails();
}

void TFrmOutTools::ShowViewStyle() {
    const bool large = FTools.LargeIcons();
    ListView1->SetViewStyle(large ? TViewStyle::vsIcon : TViewStyle::vsReport);
    N6->SetChecked(large);
    N5->SetChecked(!large);
}

// Asks ToolOfRow rather than SelectedTool, whose message box has no place in a mere change of
// selection. Without a tool both fields are cleared.
void TFrmOutTools::ShowSelectedDetails() {
    const TListItem* row = ListView1->Selected();
    const TExternalTool* tool = row ? ToolOfRow(row->Index()) : nullptr;
    MemoParameters->setPlainText(tool ? FromAnsi(tool->Parameters) : QString());
    MemoWorkDir->setPlainText(tool ? FromAnsi(tool->WorkDir) : QString());
}

bool TFrmOutTools::eventFilter(QObject* watched, QEvent* event) {
    QWidget* table = ListView1->ReportView()->viewport();
    if (watched != table || event->type() != QEvent::ToolTip) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    // Over empty space indexAt gives row -1, for which ToolOfRow returns null; the tip then stays
    // empty and any tip still showing is hidden.
    const TExternalTool* tool = ToolOfRow(ListView1->ReportView()->indexAt(help->pos()).row());
    std::string tip;
    if (tool) {
        for (const auto& [caption, text] :
             {std::pair{"路径位置：", &tool->Path}, std::pair{"参数：", &tool->Parameters},
              std::pair{"起始目录：", &tool->WorkDir}}) {
            // Empty fields are left out, and the line break goes only between lines: a tool with a
            // path and a folder but no parameters gives two lines.
            if (!text->empty()) {
                tip += (tip.empty() ? "" : "\n") + std::string(caption) + *text;
            }
        }
    }
    if (tip.empty()) {
        QToolTip::hideText();
    } else {
        // Rich text, so a long line wraps instead of leaving the screen.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(FromAnsi(tip)), table);
    }
    // The event counts as handled, so the table does not show a tip of its own.
    return true;
}

// Deleting and modifying need a row, so their entries are hidden without one. The folder entry
// stays and does nothing then, as SelectedTool gives -1.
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
        // The bound Ask receives this dialog as its first argument; the runner supplies the rest.
        ToolRunner::Start(FTools.Tools()[index], ToolEditor,
                          std::bind_front(&TFrmToolParameters::Ask, this), ToolRuns);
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
    ShowViewStyle();
}

void TFrmOutTools::ShowLargeIcons() {
    FTools.Apply(TToolChange::ViewStyle(true));
    ShowViewStyle();
}

// Other tools are searched before the host's menu, and the first match wins. `self` is the index
// of the tool being modified, so its own key is no conflict: if tools 2 and 4 share a key and 2 is
// being modified, tool 4 is named. A new tool passes -1, which matches no index.
std::string TFrmOutTools::KeyOwner(TShortCut key, int self) const {
    // Zero means no hotkey; without this test, tools that have none would count as sharing one.
    if (key == 0) {
        return {};
    }
    const std::vector<TShortCut>& keys = FTools.Keys();
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i != self && keys[i] == key) {
            return "外壳工具“" + FTools.Tools()[i].Name + "”";
        }
    }
    const std::string menu = FindMenuKeyOwner ? FindMenuKeyOwner(key) : std::string();
    // An empty answer must stay empty, without the quotes, because the dialog takes any text as an
    // owner and warns.
    return menu.empty() ? menu : "菜单“" + menu + "”";
}

void TFrmOutTools::AddTool() {
    TFrmModifyOutTools dialog(this);
    // The dialog keeps a pointer to this vector and checks the new tool against it when OK is
    // pressed.
    dialog.BeginAdd(FTools.Tools());
    dialog.FindKeyOwner = [this](TShortCut key) { return KeyOwner(key, -1); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    FTools.Apply(TToolChange::Add(dialog.Tool()));
}

void TFrmOutTools::DeleteTool() {
    if (const int index = SelectedTool(); index >= 0) {
        FTools.Apply(TToolChange::Delete(index));
    }
}

void TFrmOutTools::ModifyTool() {
    const int index = SelectedTool();
    if (index < 0) {
        return;
    }
    TFrmModifyOutTools dialog(this);
    // The dialog edits a copy, so cancelling leaves the configured tool as it was.
    dialog.BeginModify(FTools.Tools()[index]);
    dialog.FindKeyOwner = [this, index](TShortCut key) { return KeyOwner(key, index); };
    if (Forms::ShowModal(dialog) != IDOK) {
        return;
    }
    FTools.Apply(TToolChange::Modify(index, dialog.Tool()));
}

// Runs when the configuration already holds the change: an added tool is the last one, and a
// modified one is read back by its index. Each branch tells whether the details still need
// refreshing.
void TFrmOutTools::ToolsChanged(const TToolChange& change) {
    const bool rowsChanged = change.Visit(
        [this](const ToolChange::TAdd&) {
            AddRow(FTools.Tools().back());
            return true;
        },
        [this](const ToolChange::TModify& modify) {
            TListItem* row = ListView1->Items(modify.Index);
            const TExternalTool& tool = FTools.Tools()[modify.Index];
            row->SetCaption(tool.Name);
            row->SetSubItem(kShortCutColumn, tool.ShortCut);
            row->SetSubItem(kParametersColumn, tool.Parameters);
            row->SetSubItem(kWorkDirColumn, tool.WorkDir);
            return true;
        },
        [this](const ToolChange::TDelete& removal) {
            // The rows below move up by one, as the tools did: after row 1 is deleted, the former
            // row 2 answers to index 1. The images stay in their lists, so the other rows' image
            // indexes remain right.
            ListView1->Delete(ListView1->Items(removal.Index));
            return true;
        },
        [this](const ToolChange::TReload&) {
            LoadToolList();
            return false;
        },
        [](const ToolChange::TViewStyle&) { return false; });
    // A modified tool can stay selected, in which case no selection signal would refresh its
    // details. A reload has already refreshed them, and a view style alters no tool.
    if (rowsChanged) {
        ShowSelectedDetails();
    }
}
