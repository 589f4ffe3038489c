/*
 * Runs the file dialogs and the plain message box on top of Qt. Execute hands the dialog object to
 * a hook if one is set; otherwise ShowFileDialog turns the filter text into choices, shows the
 * dialog and writes the chosen name and filter index back. The name is held in an ANSI and a UTF-8
 * form, which the two setters change together. The hooks are shared by all dialogs of their kind,
 * and setting an empty one brings the real dialog back.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/FileFilter.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <utility>
#include <vector>

namespace {

Dialogs::OpenDialogHook TheOpenDialogHook;
Dialogs::SaveDialogHook TheSaveDialogHook;

// Shows the files of the chosen filter choice and every folder, so that the
// user can still walk the tree. Qt's own name filters cannot say "may be
// executed", nor that "*.*" takes names without a dot.
class TChoiceFilter : public QSortFilterProxyModel {
public:
    TChoiceFilter(std::vector<FileFilter::TChoice> choices, int choice, QObject* parent)
        : QSortFilterProxyModel(parent), FChoices(std::move(choices)), FChoice(choice) {}

    int Choice() const { return FChoice; }
    void SetChoice(int choice) {
        FChoice = choice;
        // Has the rows tested again; without it the list would go on showing the files of the
        // previous choice.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        // With an empty filter there are no choices, and every file is shown.
        if (FChoice < 0 || FChoice >= static_cast<int>(FChoices.size())) {
            return true;
        }
        // The cast holds because QFileDialog makes its own file system model the source of the
        // proxy it is given. `row` and `parent` belong to that model, not to this one.
        const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || FileFilter::Lists(FChoices[FChoice].Masks, ToAnsi(info.fileName()),
                                                 info.isExecutable());
    }

private:
    std::vector<FileFilter::TChoice> FChoices;
    int FChoice;
};

}  // namespace

bool TOpenDialog::Execute() {
    if (TheOpenDialogHook) {
        return TheOpenDialogHook(*this);
    }
    return ShowFileDialog(false);
}

bool TSaveDialog::Execute() {
    if (TheSaveDialogHook) {
        return TheSaveDialogHook(*this);
    }
    return ShowFileDialog(true);
}

bool TOpenDialog::ShowFileDialog(bool save) {
    std::vector<FileFilter::TChoice> choices = FileFilter::Parse(FFilter);
    const int count = static_cast<int>(choices.size());
    // FFilterIndex counts from 1, the choices from 0. Of three choices, index 2 gives 1, while 0
    // or 4 falls back to the first.
    const int first = FFilterIndex >= 1 && FFilterIndex <= count ? FFilterIndex - 1 : 0;
    // The combo box shows the descriptions; Qt's pattern lets every file
    // through to the filter below.
    QStringList names;
    for (const FileFilter::TChoice& choice : choices) {
        names << FromAnsi(choice.Description) + QStringLiteral(" (*)");
    }

    QFileDialog dialog(FOwner);
    // Qt's own widgets, not the desktop's dialog: only they take the filter.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides the " (*)" that the names above carry for Qt, so the user sees just the descriptions.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The choices move into the filter here, so their count and names have to be taken before.
    auto* filter = new TChoiceFilter(std::move(choices), first, &dialog);
    dialog.setProxyModel(filter);
    dialog.setNameFilters(names);
    if (count > 0) {
        dialog.selectNameFilter(names[first]);
    }
    // The combo box is found by the object name Qt gives it. Its rows are in the order of the
    // choices, so a row number serves as the choice.
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        QObject::connect(combo, &QComboBox::currentIndexChanged, filter, &TChoiceFilter::SetChoice);
    }
    if (!FFileName.empty()) {
        dialog.selectFile(FromAnsi(FFileName));
    }
    // A cancelled dialog leaves the file name and the filter index as they were.
    if (Forms::ShowModal(dialog) != QDialog::Accepted) {
        return false;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return false;
    }
    // Goes in by the UTF-8 form, from which the ANSI one is derived; the other way round would
    // lose the characters GBK lacks.
    SetFileSystemName(files.first().toStdString());
    FFilterIndex = filter->Choice() + 1;
    return true;
}

void TOpenDialog::SetFileName(std::string fileName) {
    // The conversion has to come first, as the move below empties the parameter.
    FFileSystemName = CodePage::AnsiToUtf8(fileName);
    FFileName = std::move(fileName);
}

void TOpenDialog::SetFileSystemName(std::string utf8) {
    FFileName = CodePage::Utf8ToAnsi(utf8);
    FFileSystemName = std::move(utf8);
}

bool TOpenDialog::FileNameIsExact() const {
    // A "?" that stands for a lost character converts back to a plain "?", so the two forms
    // differ.
    return CodePage::AnsiToUtf8(FFileName) == FFileSystemName;
}

namespace Dialogs {

OpenDialogHook SetOpenDialogHook(OpenDialogHook hook) {
    return std::exchange(TheOpenDialogHook, std::move(hook));
}

SaveDialogHook SetSaveDialogHook(SaveDialogHook hook) {
    return std::exchange(TheSaveDialogHook, std::move(hook));
}

void ShowMessage(const std::string& text) {
    MessageBoxA(QApplication::activeWindow(), text.c_str(), Application->Title().c_str(), MB_OK);
}

}  // namespace Dialogs
