/*
 * Builds a fixed-size modal dialog around one edit box and hands back the edited text. Ask creates
 * the dialog on the stack, runs it through Forms::ShowModal and reads Parameters while the
 * controls still exist. Texts come in and go out as ANSI and are converted at the edges, since the
 * controls hold Qt strings.
 */
#include "addin/outtools/LsFrmToolParameters.h"

#include "platform/vcl/AnsiEdit.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/Windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Controls::Place;
using Controls::PlaceButton;

namespace {

constexpr int kClientWidth = 420;
constexpr int kClientHeight = 93;

}  // namespace

TFrmToolParameters::TFrmToolParameters(const std::string& toolName, const std::string& parameters,
                                       QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(FromAnsi("外壳工具参数"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(Controls::DesignFont("Tahoma", 8));

    Edit1 = Place<QLineEdit>(this, "Edit1", 8, 28, 404, 21);
    AnsiEdit::MakeAnsi(Edit1, AnsiEdit::TLines::One);
    Edit1->setText(FromAnsi(parameters));
    Edit1->selectAll();
    BtnOk = PlaceButton(this, "BtnOk", "确定", 252, 60, 75, 25);
    BtnCancel = PlaceButton(this, "BtnCancel", "取消", 337, 60, 75, 25);
    Label1 = Controls::PlaceLabel(this, "Label1", "", 8, 8, 404, 13);
    // The label is placed empty because the elision needs its font and width. A long tool name
    // loses its middle, and the tooltip keeps the full caption.
    const QString caption = FromAnsi("以这些参数启动“" + toolName + "”：");
    Label1->setText(Label1->fontMetrics().elidedText(caption, Qt::ElideMiddle, Label1->width()));
    Label1->setToolTip(caption);
    Edit1->setFocus();

    connect(Edit1, &QLineEdit::returnPressed, this, [this] { done(IDOK); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

std::string TFrmToolParameters::Parameters() const {
    return ToAnsi(Edit1->text());
}

std::optional<std::string> TFrmToolParameters::Ask(QWidget* owner, const std::string& toolName,
                                                   const std::string& parameters) {
    TFrmToolParameters dialog(toolName, parameters, owner);
    // Any result but IDOK gives nullopt. A text emptied and confirmed comes back as an empty
    // string, so callers must tell the two apart.
    if (Forms::ShowModal(dialog) != IDOK) {
        return std::nullopt;
    }
    return dialog.Parameters();
}
