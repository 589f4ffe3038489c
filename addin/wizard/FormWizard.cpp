/*
 * Runs the wizard dialog as a small state machine. FStep holds the current step, LookOf turns a
 * step into a page and button looks, and ShowStep applies them; the click handlers forward to
 * ChooseKind, GoBack and GoOnOrFinish, which pick the next step. Finishing from the settings step
 * requires all four numeric edits to convert. The answers are kept only in the controls, so
 * Settings() must be read while the dialog still exists.
 */
#include "addin/wizard/FormWizard.h"

#include "addin/wizard/RadioGroup.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/AnsiEdit.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using Controls::Place;
using Controls::PlaceButton;

namespace {

// Page numbers follow the order of the AddPage calls in CreateControls, and the item numbers below
// the order of the AddItem calls; change them together.
constexpr int kDefaultPage = 0;
constexpr int kSetPage = 1;
constexpr int kEmptyProjectItem = 0;
constexpr int kHelloWorldItem = 1;
constexpr const char* kEnter = "\r";
constexpr const char* kNext = "下一步";
constexpr const char* kFinish = "完成";

// What each step shows: its page, "上一步" and the caption of "下一步"/"完成".
struct TStepLook {
    int Page;
    bool BackVisible;
    bool BackEnabled;
    const char* NextCaption;
};

// An empty project has no second step, so its first page already offers "完成" and hides "上一步". Each
// TStep has its case; the return after the switch serves only values outside the enum.
TStepLook LookOf(TFrmWizard::TStep step) {
    switch (step) {
        case TFrmWizard::TStep::ChooseHelloWorld:
            return {kDefaultPage, true, false, kNext};
        case TFrmWizard::TStep::ChooseEmpty:
            return {kDefaultPage, false, false, kFinish};
        case TFrmWizard::TStep::Settings:
            return {kSetPage, true, true, kFinish};
    }
    return {};
}

// Windows breaks a label's lines at CR LF, Qt at LF.
constexpr const char* kExplanation =
    "通过选择工程信息来创建对应的工程文件\n"
    "信息，一个空的工程的话，就不包含框架\n"
    "所对应的代码Hello World框架，则包含\n"
    "有一个框架，同时会显示一个 \n"
    "Hello World的效果";

// Labels size themselves to their one line of text.
QLabel* PlaceAutoSizeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    QLabel* label = Controls::PlaceLabel(parent, name, text, left, top, 0, 13);
    label->adjustSize();
    return label;
}

QLineEdit* PlaceEdit(QWidget* parent, const char* name, int left, int top, int width,
                     const char* text) {
    auto* edit = Place<QLineEdit>(parent, name, left, top, width, 21);
    // Each field is one line of the generated Pascal.
    AnsiEdit::MakeAnsi(edit, AnsiEdit::TLines::One);
    edit->setText(FromAnsi(text));
    return edit;
}

QWidget* AddPage(QStackedWidget* notebook, const char* name) {
    auto* page = new QWidget(notebook);
    page->setObjectName(QLatin1String(name));
    notebook->addWidget(page);
    return page;
}

// The characters a numeric edit takes.
bool IsNumberCharacter(const std::string& key) {
    // Backspace arrives as a character too and must pass, or typing could not be corrected. A
    // typed minus sign is refused, and a two-byte GBK character fails the size test.
    return key == "\b" || key == "." || (key.size() == 1 && key[0] >= '0' && key[0] <= '9');
}

}  // namespace

TFrmWizard::TFrmWizard(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(FromAnsi("Windows SDK框架生成向导"));
    setFixedSize(303, 247);
    Controls::CentreOnDesktop(this);
    // Set before the labels exist, since PlaceAutoSizeLabel measures its text in the font
    // inherited from the dialog.
    setFont(Controls::DesignFont("Tahoma", 8));
    CreateControls();
    ConnectHandlers();
    // Comes last because ShowStep uses the notebook and buttons that CreateControls makes.
    FormCreate();
}

void TFrmWizard::CreateControls() {
    // Created in the designed tab order, which Qt's focus chain follows.
    Notebook1 = Place<QStackedWidget>(this, "Notebook1", 14, 8, 274, 193);
    QWidget* const defaultPage = AddPage(Notebook1, "Default");
    QWidget* const setPage = AddPage(Notebook1, "Set");

    Label2 = Controls::PlaceLabel(defaultPage, "Label2", kExplanation, 32, 8, 219, 70);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setTextFormat(Qt::PlainText);
    RadioGroup1 = Place<TRadioGroup>(defaultPage, "RadioGroup1", 32, 85, 209, 94);
    RadioGroup1->setTitle(FromAnsi("选择模板类型"));
    RadioGroup1->AddItem("空工程");
    RadioGroup1->AddItem("Hello World 框架");
    // This emits Clicked, but ConnectHandlers has not run yet, so ChooseKind does not reach for
    // buttons that are still to be created.
    RadioGroup1->SetItemIndex(kHelloWorldItem);

    Label8 = PlaceAutoSizeLabel(setPage, "Label8", "窗口信息的简单设置：", 30, 8);
    Label1 = PlaceAutoSizeLabel(setPage, "Label1", "窗口类名：", 23, 46);
    Edit1 = PlaceEdit(setPage, "Edit1", 89, 42, 152, "");
    Label3 = PlaceAutoSizeLabel(setPage, "Label3", "标题：", 30, 72);
    Edit2 = PlaceEdit(setPage, "Edit2", 89, 69, 152, "");
    Label4 = PlaceAutoSizeLabel(setPage, "Label4", "左边距：", 30, 102);
    EdtLeft = PlaceEdit(setPage, "EdtLeft", 89, 98, 42, "100");
    Label5 = PlaceAutoSizeLabel(setPage, "Label5", "上边距：", 140, 102);
    EdtTop = PlaceEdit(setPage, "EdtTop", 199, 98, 42, "100");
    Label6 = PlaceAutoSizeLabel(setPage, "Label6", "宽度：", 30, 132);
    EdtWidth = PlaceEdit(setPage, "EdtWidth", 89, 128, 42, "600");
    Label7 = PlaceAutoSizeLabel(setPage, "Label7", "高度：", 140, 132);
    EdtHeight = PlaceEdit(setPage, "EdtHeight", 199, 128, 42, "400");

    Button1 = PlaceButton(this, "Button1", "上一步", 27, 210, 75, 25);
    Button2 = PlaceButton(this, "Button2", kNext, 115, 210, 75, 25);
    Button3 = PlaceButton(this, "Button3", "取消", 206, 210, 75, 25);
}

void TFrmWizard::ConnectHandlers() {
    connect(RadioGroup1, &TRadioGroup::Clicked, this, Guard([this] { RadioGroup1Click(); }));
    connect(Button1, &QPushButton::clicked, this, Guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guard([this] { done(IDCANCEL); }));
    for (QLineEdit* edit : {EdtLeft, EdtTop, EdtWidth, EdtHeight}) {
        // Ctrl+V pastes: pasted text is not filtered.
        AnsiEdit::OnKeyPress(
            edit, [this](std::string& key) { EdtLeftKeyPress(key); },
            AnsiEdit::TCommandKeys::Passed);
    }
}

void TFrmWizard::FormCreate() {
    ShowStep(TStep::ChooseHelloWorld);
}

void TFrmWizard::RadioGroup1Click() {
    ChooseKind();
}

void TFrmWizard::Button1Click() {
    GoBack();
}

void TFrmWizard::Button2Click() {
    GoOnOrFinish();
}

void TFrmWizard::EdtLeftKeyPress(std::string& key) {
    TakeNumberKey(key);
}

// FStep is assigned nowhere else, so the step GoOnOrFinish acts on matches the page and buttons on
// screen.
void TFrmWizard::ShowStep(TStep step) {
    FStep = step;
    const TStepLook look = LookOf(step);
    Notebook1->setCurrentIndex(look.Page);
    Button1->setVisible(look.BackVisible);
    Button1->setEnabled(look.BackEnabled);
    Button2->setText(FromAnsi(look.NextCaption));
}

void TFrmWizard::ChooseKind() {
    // No chosen item, index -1, counts as "Hello World".
    ShowStep(RadioGroup1->ItemIndex() == kEmptyProjectItem ? TStep::ChooseEmpty
                                                           : TStep::ChooseHelloWorld);
}

void TFrmWizard::GoBack() {
    // Button1 is enabled only in the settings step, which is entered from ChooseHelloWorld alone,
    // so this returns to the choice the radio group still shows.
    ShowStep(TStep::ChooseHelloWorld);
}

void TFrmWizard::GoOnOrFinish() {
    switch (FStep) {
        case TStep::ChooseHelloWorld:
            ShowStep(TStep::Settings);
            return;
        case TStep::Settings:
            // Checked before closing, so that Settings() does not raise later; on a bad number the
            // dialog stays open at the same step.
            if (!NumbersConvert()) {
                MessageBoxA(this, "指定的宽，高，边距等，有数据无效", "消息",
                            MB_OK | MB_ICONINFORMATION);
                return;
            }
            break;
        case TStep::ChooseEmpty:
            // The numeric edits go unchecked here, because Settings() does not read them for an
            // empty project.
            break;
    }
    done(IDOK);
}

bool TFrmWizard::NumbersConvert() const {
    for (const QLineEdit* edit : {EdtLeft, EdtTop, EdtWidth, EdtHeight}) {
        std::int32_t number = 0;
        if (!SysUtils::TryStrToInt(ToAnsi(edit->text()), number)) {
            return false;
        }
    }
    return true;
}

// Enter finishes from a numeric edit as "完成" does.
void TFrmWizard::TakeNumberKey(std::string& key) {
    if (key == kEnter) {
        // Going through click() runs the button's connected handler, so the numbers are checked
        // before the dialog closes.
        Button2->click();
    } else if (!IsNumberCharacter(key)) {
        key.clear();
    }
}

SdkSource::TProjectSettings TFrmWizard::Settings() const {
    const auto number = [](const QLineEdit* edit) {
        return FormWizard::StrToInt(ToAnsi(edit->text()));
    };
    SdkSource::TProjectSettings settings;
    settings.EmptyProject = RadioGroup1->ItemIndex() == kEmptyProjectItem;
    // For an empty project Window keeps its zeros and empty strings.
    if (!settings.EmptyProject) {
        SdkSource::TWindowSettings& window = settings.Window;
        // Four equal numbers, such as 0, 0, 0 and 0, are later written to the source as
        // CW_USEDEFAULT; the preset 100, 100, 600 and 400 stay numbers.
        window.Left = number(EdtLeft);
        window.Width = number(EdtWidth);
        window.Top = number(EdtTop);
        window.Height = number(EdtHeight);
        // Blank texts are passed on as they are; SdkSource::ApplyDefaults replaces them when the
        // source is generated.
        window.Title = ToAnsi(Edit2->text());
        window.ClassName = ToAnsi(Edit1->text());
    }
    return settings;
}

void TFrmWizard::reject() {
    // The inherited reject() would close with QDialog::Rejected, which is 0, and not with
    // IDCANCEL.
    done(IDCANCEL);
}

// No button is the cancel button: Esc closes nothing.
void TFrmWizard::keyPressEvent(QKeyEvent* event) {
    // QDialog::keyPressEvent would call reject() for Escape, so the key is held back from it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace FormWizard {

std::int32_t StrToInt(const std::string& text) {
    std::int32_t value = 0;
    if (!SysUtils::TryStrToInt(text, value)) {
        throw EConvertError("'" + text + "' is not a valid integer value");
    }
    return value;
}

}  // namespace FormWizard
