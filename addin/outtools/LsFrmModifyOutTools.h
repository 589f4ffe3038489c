#pragma once
// Unit LsFrmModifyOutTools: the small modal dialog in which the user enters
// a new external tool (file, name, hotkey, parameters, folder) or changes
// everything but the file of one already configured. The manager begins it
// in one of the two modes, shows it and takes the tool it gives once it
// closed with IDOK.

#include "addin/outtools/ExternalTool.h"
#include "addin/outtools/ToolMacros.h"
#include "platform/vcl/ShortCut.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class THotKey;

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
    // key is taken already, on a line of its own under the hotkey.
    QLabel* LabelKeyOwner;
    // Not in the original design either, between the key owner's line and
    // the buttons, which move down for them: the tool's parameters and
    // working folder, each with a button that inserts a macro.
    QLabel* LabelParameters;
    QLineEdit* EditParameters;
    QToolButton* BtnParametersMacro;
    QLabel* LabelWorkDir;
    QLineEdit* EditWorkDir;
    QToolButton* BtnWorkDirMacro;
    // Below them: what the tool reads on its input and where its output goes.
    QLabel* LabelInput;
    QComboBox* ComboInput;
    QLabel* LabelOutput;
    QComboBox* ComboOutput;

    // True: a new tool, checked against FConfigured; false: FTool is modified.
    bool FAddMode = false;
    // Add mode: the tools configured already, lent for the dialog's life.
    const std::vector<TExternalTool>* FConfigured = nullptr;
    // The dialog's tool: the one modified, or the file chosen so far for a
    // new one, which Label3 shows; after IDOK, the tool as it is to be.
    TExternalTool FTool;
    // The hotkey's text form, as the configuration stores it.
    std::string FShortCutText;
    // Asked whenever the hotkey changes and when the dialog shows.
    TKeyOwnerFinder FindKeyOwner;

    // A new tool, refused when a configured tool has its file and its parameters.
    void BeginAdd(const std::vector<TExternalTool>& configured);
    // Everything of the tool but its file, which stays.
    void BeginModify(const TExternalTool& tool);
    // The tool the dialog gives; meant after it closed with IDOK.
    const TExternalTool& Tool() const { return FTool; }

    void FormCreate();
    void Button1Click();
    void HotKey1Exit();
    void BtnOkClick();

    // The file-open dialog; a chosen file names the tool after it.
    void ChooseFile();

    // The close box and Esc give IDCANCEL, as the Cancel button does; a
    // cancelled add gives no tool, not the file chosen meanwhile.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // A field of one line of ANSI text below the design, and its button
    // with a menu of `macros`.
    QLineEdit* PlaceMacroField(const char* name, int top, QToolButton*& macroButton,
                               const char* buttonName,
                               const std::vector<ToolMacros::TMacro>& macros);
    void ConnectHandlers();
    // The dialog's tool with what the fields hold.
    TExternalTool EnteredTool() const;
    // True when the launcher would refuse what `field` holds: says why, as
    // the launcher does, and puts the focus there.
    bool SayIfRefused(QLineEdit* field, const std::string& problem);
    // True when a configured tool is the same as `tool`; says so once for
    // each such tool.
    bool SayIfConfigured(const TExternalTool& tool);
    void ShowKeyOwner();
};
