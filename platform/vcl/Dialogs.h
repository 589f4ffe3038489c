#pragma once
// The file-open and file-save dialogs and the plain message dialog of the
// class library. Tests pick the file through a hook; the dialog itself is
// shown through Forms::ShowModal, so a test may also drive the real one.

#include <functional>
#include <string>

class QWidget;

class TOpenDialog {
public:
    explicit TOpenDialog(QWidget* owner = nullptr) : FOwner(owner) {}
    virtual ~TOpenDialog() = default;
    TOpenDialog(const TOpenDialog&) = delete;
    TOpenDialog& operator=(const TOpenDialog&) = delete;

    QWidget* Owner() const { return FOwner; }

    // "description|masks|…" (see FileFilter.h).
    const std::string& Filter() const { return FFilter; }
    void SetFilter(std::string filter) { FFilter = std::move(filter); }
    // 1 for the first choice: the one shown first, and after Execute the one
    // the user left selected.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int index) { FFilterIndex = index; }
    // Full ANSI path of the chosen file; one set beforehand is offered.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(std::string fileName);
    // The chosen file as the file system names it (UTF-8); FileName is its
    // ANSI form, with "?" for each character GBK lacks.
    const std::string& FileSystemName() const { return FFileSystemName; }
    void SetFileSystemName(std::string utf8);
    // False when GBK lacks a character of the name, so FileName names no
    // file, or another one.
    bool FileNameIsExact() const;

    // True when the user chose a file.
    virtual bool Execute();

protected:
    // The dialog itself, for opening an existing file or naming one to save.
    bool ShowFileDialog(bool save);

private:
    QWidget* FOwner;
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FFileName;
    std::string FFileSystemName;
};

// Names a file to save; asks before replacing one.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

    bool Execute() override;
};

namespace Dialogs {

// Stands in for the person in front of the dialog: sets FileName (and may
// set FilterIndex) and returns what Execute returns.
using OpenDialogHook = std::function<bool(TOpenDialog& dialog)>;

using SaveDialogHook = std::function<bool(TSaveDialog& dialog)>;

// Each returns the hook that was in place.
OpenDialogHook SetOpenDialogHook(OpenDialogHook hook);
SaveDialogHook SetSaveDialogHook(SaveDialogHook hook);

// An ANSI text in a box with an OK button, no icon and the application's
// title as caption, over the active window.
void ShowMessage(const std::string& text);

}  // namespace Dialogs
