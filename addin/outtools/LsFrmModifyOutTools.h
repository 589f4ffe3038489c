#pragma once
// Unit LsFrmModifyOutTools: the small modal dialog in which the user enters
// a new external tool (file, name, hotkey) or changes the name and hotkey of
// one already configured. The manager window fills it, shows it and reads
// Edit1, Label3 and FShortCutText once it closed with IDOK.

#include "platform/vcl/ShortCut.h"

#include <QDialog>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class THotKey;
class TNativeXml;
class TXmlNode;

class TFrmModifyOutTools : public QDialog {
    Q_OBJECT

public:
    // Names who else answers to a key, as ANSI text that reads after "已被":
    // another tool (外壳工具“记事本”), an entry of the host's menu
    // (菜单“File|Exit”); empty when nobody does.
    using TKeyOwnerFinder = std::function<std::string(TShortCut key)>;

    explicit TFrmModifyOutTools(QWidget* owner = nullptr);

    QLabel* Label2;
    QPushButton* Button1;
    QFrame* Panel1;
    QLabel* Label3;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label4;
    THotKey* HotKey1;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    // Not in the original design: warns, without refusing, that the chosen
    // key is taken already.
    QLabel* LabelKeyOwner;

    // True: a new tool, checked against FXml; false: FNode is modified.
    bool FAddMode = false;
    TNativeXml* FXml = nullptr;
    TXmlNode* FNode = nullptr;
    // The hotkey's text form, as the configuration stores it.
    std::string FShortCutText;
    // Asked whenever the hotkey changes and when the dialog shows.
    TKeyOwnerFinder FindKeyOwner;

    void FormCreate();
    void Button1Click();
    void HotKey1Exit();
    void BtnOkClick();

    // The close box and Esc give IDCANCEL, as the Cancel button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // True when a tool of FXml has the file of Label3 already; says so once
    // for each such tool.
    bool SayIfConfigured();
    void ShowKeyOwner();
};
