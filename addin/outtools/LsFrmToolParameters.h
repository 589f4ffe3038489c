#pragma once
// The small dialog a tool with "$PROMPT" shows before it starts: its
// parameters, macros expanded, to change or to take as they are. Cancel
// starts nothing.

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmToolParameters : public QDialog {
    Q_OBJECT

public:
    // ANSI texts.
    TFrmToolParameters(const std::string& toolName, const std::string& parameters,
                       QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // As the user left them; meant after the dialog closed with IDOK.
    std::string Parameters() const;

    // Shows the dialog modally: the parameters as the user left them,
    // nothing when cancelled.
    static std::optional<std::string> Ask(QWidget* owner, const std::string& toolName,
                                          const std::string& parameters);
};
