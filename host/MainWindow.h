#pragma once
// The host's main window: a main menu the experts extend, a code editor with
// a tab per open file, and the keymap's hook on every key pressed anywhere
// in the window.

#include "platform/vcl/Menus.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QTabWidget;
class TEditorPage;
class TKeymap;

class TMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWindow(const QString& title);
    ~TMainWindow() override;

    TMainMenu* MainMenu() const { return FMainMenu.get(); }
    // The editor of the current tab.
    QPlainTextEdit* Editor() const;
    QTabWidget* EditorTabs() const { return FTabs; }
    // Adds a tab for `page`, the current one when `show`.
    void OpenPage(TEditorPage* page, bool show);
    // File, New: the host adds its commands.
    TMenuItem* NewMenu() const { return FNewMenu; }
    // Writes the current tab to a file the user names.
    void SaveAs();
    // Offered every key pressed in the window before the menus see it; not owned.
    void SetKeymap(TKeymap* keymap) { FKeymap = keymap; }

signals:
    // The IDE ends with its main window, whatever else is still open.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The tab's name, and its file and state as its tip.
    void ShowPageState(int index);
    TMenuItem* AddMenu(const char* caption);
    TMenuItem* AddCommand(TMenuItem* menu, const char* caption, std::function<void()> command);

    std::unique_ptr<TMainMenu> FMainMenu;
    QTabWidget* FTabs;
    TMenuItem* FNewMenu = nullptr;
    TKeymap* FKeymap = nullptr;
};
