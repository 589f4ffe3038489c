#pragma once
// Unit FormWizard: the two-step dialog of the Win32 SDK project wizard. Step
// one asks for an empty or a "Hello World" project, step two, for "Hello
// World" only, for the main window's class name, title, position and size.
// The wizard takes its answers, Settings(), once it has closed with IDOK.

#include "addin/wizard/SdkSource.h"

#include <QDialog>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TRadioGroup;

class TFrmWizard : public QDialog {
    Q_OBJECT

public:
    explicit TFrmWizard(QWidget* owner = nullptr);

    // Pages "Default" (0) and "Set" (1).
    QStackedWidget* Notebook1;
    QLabel* Label2;
    TRadioGroup* RadioGroup1;
    QLabel* Label8;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label3;
    QLineEdit* Edit2;
    QLabel* Label4;
    QLineEdit* EdtLeft;
    QLabel* Label5;
    QLineEdit* EdtTop;
    QLabel* Label6;
    QLineEdit* EdtWidth;
    QLabel* Label7;
    QLineEdit* EdtHeight;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // The steps of the dialog: choosing the kind of project, "Hello World"
    // or empty, and the settings of the "Hello World" window.
    enum class TStep { ChooseHelloWorld, ChooseEmpty, Settings };

    void FormCreate();
    void RadioGroup1Click();
    void Button1Click();
    void Button2Click();
    // `key` is the typed character as ANSI bytes; cleared when refused.
    void EdtLeftKeyPress(std::string& key);

    // The answers as the controls hold them: the kind of project and, for
    // "Hello World", its window. Raises EConvertError for a number that is
    // no 32-bit integer, which a dialog closed with IDOK never holds.
    SdkSource::TProjectSettings Settings() const;

    // The close box gives IDCANCEL, as "取消" does.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // Shows the step's page and buttons.
    void ShowStep(TStep step);
    void ChooseKind();
    void GoBack();
    // "下一步" from choosing "Hello World"; "完成" otherwise.
    void GoOnOrFinish();
    bool NumbersConvert() const;
    void TakeNumberKey(std::string& key);

    TStep FStep = TStep::ChooseHelloWorld;
};

namespace FormWizard {

// The numbers of the dialog's edits, as SysUtils::TryStrToInt reads them.
// Raises EConvertError when the text is no 32-bit integer.
std::int32_t StrToInt(const std::string& text);

}  // namespace FormWizard
