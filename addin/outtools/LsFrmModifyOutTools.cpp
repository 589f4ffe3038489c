#include "addin/outtools/LsFrmModifyOutTools.h"

#include "addin/outtools/ToolLaunch.h"
#include "addin/outtools/ToolMacros.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AnsiEdit.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HotKey.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

using Controls::Place;
using Controls::PlaceButton;

namespace {

constexpr int kDesignedClientWidth = 240;
// Below the designed hotkey field (its bottom is at 134): the key owner's
// line, then the rows of the parameters, the folder, the input and the
// output, then the buttons.
constexpr int kKeyOwnerTop = 138;
constexpr int kKeyOwnerHeight = 16;
constexpr int kParametersTop = kKeyOwnerTop + kKeyOwnerHeight + 4;
constexpr int kRowHeight = 27;
constexpr int kFieldHeight = 21;
constexpr int kFieldLeft = 60;
// A parameters' line or a folder shows whole up to this many characters.
constexpr int kFieldChars = 40;
constexpr int kMacroButtonWidth = 25;
// As designed: 12 pixels from the fields above to the buttons, 10 below
// them, and 9 right of the designed name field.
constexpr int kInputTop = kParametersTop + 2 * kRowHeight;
constexpr int kOutputTop = kInputTop + kRowHeight;
constexpr int kButtonsTop = kOutputTop + kFieldHeight + 12;
constexpr int kButtonHeight = 25;
constexpr int kClientHeight = kButtonsTop + kButtonHeight + 10;
constexpr int kRightMargin = 9;

// The width of a line edit that shows `chars` characters, each as wide as
// an "x" as Qt measures line edits, with its frame and its 2-pixel text
// margins.
int LineEditWidth(const QLineEdit* field, int chars) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QSize text(chars * field->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 4,
                     field->height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width();
}

// A key without Ctrl or Alt that puts a character into the code editor:
// as a tool's hotkey it no longer types there.
bool TypesText(TShortCut key) {
    if ((key & (scCtrl | scAlt)) != 0) {
        return false;
    }
    const unsigned code = key & 0xFF;
    return code == 0x20 || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 0x60 && code <= 0x6F) || (code >= 0xBA && code <= 0xC0) ||
           (code >= 0xDB && code <= 0xDF);
}

// The choices of the input and output boxes: what each means, as the
// tools file says it (the default first), and as the box shows it.
struct TChoice {
    const char* Word;
    const char* Text;
};

constexpr TChoice kInputChoices[] = {
    {TExternalTool::kNoInput, "无"},
    {TExternalTool::kSelection, "选中的文字（未选中时为整个文件）"},
};

constexpr TChoice kOutputChoices[] = {
    {TExternalTool::kMessages, "显示在消息窗口"},
    {TExternalTool::kReplace, "替换选中的文字（未选中时插入到光标处）"},
    {TExternalTool::kIgnore, "不读取（工具独立运行）"},
};

template <std::size_t N>
QComboBox* PlaceChoices(QWidget* parent, const char* name, int top, int width,
                        const TChoice (&choices)[N]) {
    auto* box = Controls::Place<QComboBox>(parent, name, kFieldLeft, top, width, kFieldHeight);
    for (const TChoice& choice : choices) {
        box->addItem(FromAnsi(choice.Text), QString::fromLatin1(choice.Word));
    }
    return box;
}

// Labels size themselves to their text, one line of Tahoma 8 point.
QLabel* PlaceLineLabel(QWidget* parent, const char* name, const char* text, int left, int top,
                       int width) {
    return Controls::PlaceLabel(parent, name, text, left, top, width, 13);
}

}  // namespace

TFrmModifyOutTools::TFrmModifyOutTools(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(FromAnsi("外壳修改"));
    setFont(Controls::DesignFont("Tahoma", 8));
    CreateControls();
    Controls::CentreOnDesktop(this);
    ConnectHandlers();
    FormCreate();
}

void TFrmModifyOutTools::CreateControls() {
    // Created in the designed tab order, which Qt's focus chain follows:
    // setTabOrder cannot place the panel, as it takes no focus.
    Edit1 = Place<QLineEdit>(this, "Edit1", 52, 86, 179, 21);
    Panel1 = Place<QFrame>(this, "Panel1", 4, 25, 227, 54);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const QRect inside = Panel1->contentsRect();
    Label3 =
        Place<QLabel>(Panel1, "Label3", inside.x(), inside.y(), inside.width(), inside.height());
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    Button1 = PlaceButton(this, "Button1", "选择", 108, 4, 34, 19);
    Button1->setFont(Controls::DesignFont("宋体", 9));
    BtnOk = PlaceButton(this, "BtnOk", "确定", 20, kButtonsTop, 75, kButtonHeight);
    BtnCancel = PlaceButton(this, "BtnCancel", "取消", 140, kButtonsTop, 75, kButtonHeight);
    HotKey1 = Place<THotKey>(this, "HotKey1", 52, 115, 178, 19);
    EditParameters = PlaceMacroField("EditParameters", kParametersTop, BtnParametersMacro,
                                     "BtnParametersMacro", ToolMacros::All());
    EditWorkDir = PlaceMacroField("EditWorkDir", kParametersTop + kRowHeight, BtnWorkDirMacro,
                                  "BtnWorkDirMacro", ToolMacros::ForFolder());
    const int choiceWidth = BtnWorkDirMacro->geometry().right() + 1 - kFieldLeft;
    ComboInput = PlaceChoices(this, "ComboInput", kInputTop, choiceWidth, kInputChoices);
    ComboOutput = PlaceChoices(this, "ComboOutput", kOutputTop, choiceWidth, kOutputChoices);
    // The fields may make the dialog wider than designed, never narrower.
    const int clientWidth =
        std::max(kDesignedClientWidth, BtnWorkDirMacro->geometry().right() + 1 + kRightMargin);
    setFixedSize(clientWidth, kClientHeight);

    Label2 = PlaceLineLabel(this, "Label2", "指定外壳文件路径", 8, 8, 105);
    Label1 = PlaceLineLabel(this, "Label1", "名称", 8, 89, 33);
    Label4 = PlaceLineLabel(this, "Label4", "快捷键", 10, 119, 36);
    LabelKeyOwner = Controls::PlaceLabel(this, "LabelKeyOwner", "", 8, kKeyOwnerTop,
                                         clientWidth - 16, kKeyOwnerHeight);
    LabelKeyOwner->setTextFormat(Qt::PlainText);
    QPalette warning = LabelKeyOwner->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    LabelKeyOwner->setPalette(warning);
    LabelParameters =
        PlaceLineLabel(this, "LabelParameters", "参数", 8, kParametersTop + 4, kFieldLeft - 10);
    LabelWorkDir = PlaceLineLabel(this, "LabelWorkDir", "起始目录", 8,
                                  kParametersTop + kRowHeight + 4, kFieldLeft - 10);
    LabelInput = PlaceLineLabel(this, "LabelInput", "输入", 8, kInputTop + 4, kFieldLeft - 10);
    LabelOutput = PlaceLineLabel(this, "LabelOutput", "输出", 8, kOutputTop + 4, kFieldLeft - 10);

    Edit1->setFocus();
}

QLineEdit* TFrmModifyOutTools::PlaceMacroField(const char* name, int top, QToolButton*& macroButton,
                                               const char* buttonName,
                                               const std::vector<ToolMacros::TMacro>& macros) {
    auto* field = Place<QLineEdit>(this, name, kFieldLeft, top, 0, kFieldHeight);
    field->resize(LineEditWidth(field, kFieldChars), kFieldHeight);
    AnsiEdit::MakeAnsi(field, AnsiEdit::TLines::One);
    macroButton = Place<QToolButton>(this, buttonName, field->geometry().right() + 4, top,
                                     kMacroButtonWidth, kFieldHeight);
    macroButton->setText(FromAnsi("宏"));
    macroButton->setToolTip(FromAnsi("插入宏"));
    macroButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(macroButton);
    for (const ToolMacros::TMacro& macro : macros) {
        QAction* action = menu->addAction(FromAnsi(macro.Text + "\t" + macro.Meaning));
        connect(action, &QAction::triggered, field, [field, text = FromAnsi(macro.Text)] {
            field->insert(text);
            // A file macro's argument goes between its parentheses.
            if (text.endsWith(QStringLiteral("()"))) {
                field->cursorBackward(false);
            }
            field->setFocus();
        });
    }
    macroButton->setMenu(menu);
    return field;
}

void TFrmModifyOutTools::ConnectHandlers() {
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
    connect(HotKey1, &THotKey::Exited, this, Guard([this] { HotKey1Exit(); }));
    connect(HotKey1, &THotKey::Changed, this, Guard([this] { ShowKeyOwner(); }));
    connect(BtnOk, &QPushButton::clicked, this, Guard([this] { BtnOkClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, Guard([this] { reject(); }));
}

void TFrmModifyOutTools::FormCreate() {
    FAddMode = false;
}

void TFrmModifyOutTools::Button1Click() {
    ChooseFile();
}

void TFrmModifyOutTools::ChooseFile() {
    TOpenDialog dialog(this);
    dialog.SetFilter("可执行文件|*.exe|所有文件(*.*)|*.*");
    dialog.SetFilterIndex(1);
    if (!dialog.Execute() || dialog.FileName().empty()) {
        return;
    }
    // The tools file holds GBK paths: such a tool could never start.
    if (!dialog.FileNameIsExact()) {
        MessageBoxA(this,
                    ("文件路径中有GBK无法表示的字符，外壳工具无法启动它：\r\n" + dialog.FileName() +
                     "\r\n请重命名文件或文件夹后再选择。")
                        .c_str(),
                    "消息", MB_OK | MB_ICONWARNING);
        return;
    }
    FTool.Path = dialog.FileName();
    Label3->setText(FromAnsi(FTool.Path));
    Edit1->setText(FromAnsi(SysUtils::ExtractFileName(FTool.Path)));
}

void TFrmModifyOutTools::BeginAdd(const std::vector<TExternalTool>& configured) {
    FAddMode = true;
    FConfigured = &configured;
}

void TFrmModifyOutTools::BeginModify(const TExternalTool& tool) {
    FAddMode = false;
    FTool = tool;
    Button1->setEnabled(false);
    Label3->setText(FromAnsi(FTool.Path));
    Edit1->setText(FromAnsi(tool.Name));
    HotKey1->SetHotKey(tool.Key());
    EditParameters->setText(FromAnsi(tool.Parameters));
    EditWorkDir->setText(FromAnsi(tool.WorkDir));
    ComboInput->setCurrentIndex(tool.ReadsSelection() ? 1 : 0);
    ComboOutput->setCurrentIndex(static_cast<int>(tool.OutputKind()));
}

void TFrmModifyOutTools::HotKey1Exit() {
    FShortCutText = Menus::ShortCutToText(HotKey1->HotKey());
}

void TFrmModifyOutTools::BtnOkClick() {
    if (FAddMode && FConfigured == nullptr) {
        throw Exception("FConfigured is not set");
    }
    // The field may never have been left, or never entered at all.
    HotKey1Exit();
    if (FTool.Path.empty()) {
        Dialogs::ShowMessage("请指定一个外壳文件");
        if (Button1->isEnabled()) {
            Button1->setFocus();
        }
        return;
    }
    const TExternalTool tool = EnteredTool();
    if (SayIfRefused(EditParameters, TToolLaunch::ParametersProblem(tool.Parameters)) ||
        SayIfRefused(EditWorkDir, TToolLaunch::WorkDirProblem(tool.WorkDir)) ||
        (FAddMode && SayIfConfigured(tool))) {
        return;
    }
    FTool = tool;
    done(IDOK);
}

TExternalTool TFrmModifyOutTools::EnteredTool() const {
    TExternalTool tool = FTool;
    if (FAddMode) {
        tool.Path = SysUtils::Trim(tool.Path);
    }
    tool.Name = ToAnsi(Edit1->text());
    tool.ShortCut = FShortCutText;
    tool.Parameters = ToAnsi(EditParameters->text());
    tool.WorkDir = SysUtils::Trim(ToAnsi(EditWorkDir->text()));
    // A word the file holds stays while it means the choice; the default
    // is written as no attribute.
    const auto chosen = [](const QComboBox* box, const std::string& stored, bool same) {
        return same                       ? stored
               : box->currentIndex() == 0 ? std::string()
                                          : box->currentData().toString().toStdString();
    };
    tool.Input = chosen(ComboInput, FTool.Input,
                        FTool.ReadsSelection() == (ComboInput->currentIndex() == 1));
    tool.Output = chosen(ComboOutput, FTool.Output,
                         static_cast<int>(FTool.OutputKind()) == ComboOutput->currentIndex());
    return tool;
}

bool TFrmModifyOutTools::SayIfRefused(QLineEdit* field, const std::string& problem) {
    if (problem.empty()) {
        return false;
    }
    MessageBoxA(this, problem.c_str(), "消息", MB_OK | MB_ICONWARNING);
    field->setFocus();
    return true;
}

bool TFrmModifyOutTools::SayIfConfigured(const TExternalTool& tool) {
    bool configured = false;
    for (const TExternalTool& other : *FConfigured) {
        // One program may serve several tools, each with its own parameters.
        if (other.SameCommand(tool)) {
            configured = true;
            MessageBoxA(this, "添加的外壳工具已经存在", "消息", MB_OK | MB_ICONINFORMATION);
        }
    }
    return configured;
}

void TFrmModifyOutTools::ShowKeyOwner() {
    const TShortCut key = HotKey1->HotKey();
    std::string warning;
    if (const std::string owner = key != 0 && FindKeyOwner ? FindKeyOwner(key) : std::string();
        !owner.empty()) {
        warning = "快捷键已被" + owner + "使用";
    }
    if (TypesText(key)) {
        warning += (warning.empty() ? "“" : "；“") + Menus::ShortCutToText(key) +
                   "”将不再能在编辑器中输入";
    }
    const QString text = FromAnsi(warning);
    LabelKeyOwner->setText(
        LabelKeyOwner->fontMetrics().elidedText(text, Qt::ElideMiddle, LabelKeyOwner->width()));
    LabelKeyOwner->setToolTip(text);
}

void TFrmModifyOutTools::reject() {
    if (FAddMode) {
        FTool = {};
    }
    done(IDCANCEL);
}

void TFrmModifyOutTools::showEvent(QShowEvent* event) {
    // The manager may fill the field and the finder in either order.
    GuardedCall([this] { ShowKeyOwner(); });
    QDialog::showEvent(event);
}
