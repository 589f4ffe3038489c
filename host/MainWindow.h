#pragma once
// The host's main window: a main menu the experts extend, a code editor with
// a tab per open file, the Messages view under it, and the keymap's hook on
// every key pressed anywhere in the window.

#include "platform/vcl/Menus.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TDiskWatch;
class TEditorPage;
class TKeymap;
class TMessageView;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // With `scratch`, a page to type in that is no file of any project.
    explicit TMainWindow(const QString& title, bool scratch = true);
    ~TMainWindow() override;

    TMainMenu* MainMenu() const { return FMainMenu.get(); }
    // The editor of the current tab; nullptr without a tab.
    QPlainTextEdit* Editor() const;
    TEditorPage* CurrentPage() const;
    // The current page when it holds a file or a module; nullptr without a
    // tab, and for the scratch page until it is saved as a file.
    TEditorPage* FilePage() const;
    QTabWidget* EditorTabs() const { return FTabs; }
    // Adds a tab for `page`, the current one when `show`.
    void OpenPage(TEditorPage* page, bool show);
    // Opens the file at `path` (as the file system names it) in a new tab,
    // or shows its tab when it is open. Raises when it cannot be read.
    void OpenFile(const QString& path);
    // File, New: the host adds its commands.
    TMenuItem* NewMenu() const { return FNewMenu; }

    // The window is the one place that writes pages to files. Each returns
    // false when the user declined to name a file, and raises when writing
    // fails.
    // Writes the page to its file; one without asks for a file first.
    bool SavePage(TEditorPage* page);
    // Writes the page to a file the user names.
    bool SaveAs(TEditorPage* page);
    // Saves every page whose text is not in its file, the scratch page
    // aside; stops at the first the user declines.
    bool SaveAll();
    // Offered every key pressed in the window before the menus see it; not owned.
    void SetKeymap(TKeymap* keymap) { FKeymap = keymap; }
    // What follows the open files on disk.
    TDiskWatch& DiskWatch() const { return *FDiskWatch; }
    TMessageView* MessageView() const { return FMessageView; }

signals:
    // The IDE ends with its main window, whatever else is still open.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether the keymap sees the keys pressed in `window`.
    bool TakesToolKeys(const QWidget* window) const;
    // Every page, in tab order.
    std::vector<TEditorPage*> Pages() const;
    // The file and module pages whose text is not in their file, in tab order.
    std::vector<TEditorPage*> UnsavedFiles() const;
    // Asks what becomes of files with unsaved edits; false keeps the window.
    bool ConfirmClose();
    // File, Open: the file the user picks.
    void Open();
    // False for the scratch page until it is saved as a file.
    bool IsFile(const TEditorPage* page) const;
    // Writes the page to `fileName` (ANSI); it is the page's file then.
    void Write(TEditorPage* page, const std::string& fileName);
    // The tab of the file `fileName` (ANSI, full); nullptr for none.
    TEditorPage* PageOf(const std::string& fileName) const;
    // The tab's name, and its file and state as its tip.
    void ShowPageState(TEditorPage* page);
    // The current page's encoding and line breaks in the status bar.
    void ShowFormat();
    TMenuItem* AddMenu(const char* caption);
    TMenuItem* AddCommand(TMenuItem* menu, const char* caption, std::function<void()> command);
    // Shows `key` beside the item and makes it click the item.
    void BindKey(TMenuItem* item, TShortCut key);
    // A menu command on the current tab's page; nothing without a tab.
    std::function<void()> OnPage(std::function<void(TEditorPage*)> command);

    std::unique_ptr<TMainMenu> FMainMenu;
    QTabWidget* FTabs;
    QPointer<TEditorPage> FScratch;
    TMenuItem* FNewMenu = nullptr;
    TKeymap* FKeymap = nullptr;
    TDiskWatch* FDiskWatch;
    QLabel* FFormat;
    TMessageView* FMessageView;
};
