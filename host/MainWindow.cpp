#include "host/MainWindow.h"

#include "host/EditorPage.h"
#include "host/Keymap.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/KeyMap.h"
#include "platform/winapi/CodePage.h"
#include "platform/xml/FileBytes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

TMainWindow::TMainWindow(const QString& title)
    : FMainMenu(std::make_unique<TMainMenu>(menuBar())), FTabs(new QTabWidget(this)) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("MainWindow"));
    FTabs->setObjectName(QStringLiteral("EditorTabs"));
    setCentralWidget(FTabs);
    // A page to type in, no file of any project.
    auto* scratch = new TEditorPage("Scratch", "program Project1;\n\nbegin\nend.\n", true);
    scratch->setObjectName(QStringLiteral("CodeEditor"));
    OpenPage(scratch, true);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 600);

    TMenuItem* file = AddMenu("&File");
    FNewMenu = AddCommand(file, "&New", nullptr);
    AddCommand(file, "Save &As...", [this] { SaveAs(); });
    AddCommand(file, "-", nullptr);
    AddCommand(file, "E&xit", [this] { close(); });

    TMenuItem* edit = AddMenu("&Edit");
    AddCommand(edit, "&Undo", [this] { Editor()->undo(); });
    AddCommand(edit, "&Redo", [this] { Editor()->redo(); });
    AddCommand(edit, "-", nullptr);
    AddCommand(edit, "Cu&t", [this] { Editor()->cut(); });
    AddCommand(edit, "&Copy", [this] { Editor()->copy(); });
    AddCommand(edit, "&Paste", [this] { Editor()->paste(); });
    AddCommand(edit, "Select &All", [this] { Editor()->selectAll(); });

    TMenuItem* view = AddMenu("&View");
    AddCommand(view, "&Status Bar", [this] { statusBar()->setVisible(!statusBar()->isVisible()); });

    AddMenu("&Tools");

    TMenuItem* help = AddMenu("&Help");
    AddCommand(help, "&About", [this] {
        QMessageBox::about(this, windowTitle(), QStringLiteral("A host for IDE expert libraries."));
    });

    qApp->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
}

QPlainTextEdit* TMainWindow::Editor() const {
    return static_cast<QPlainTextEdit*>(FTabs->currentWidget());
}

void TMainWindow::OpenPage(TEditorPage* page, bool show) {
    const int index = FTabs->addTab(page, page->Caption());
    ShowPageState(index);
    if (show) {
        FTabs->setCurrentIndex(index);
    }
}

void TMainWindow::SaveAs() {
    auto* page = static_cast<TEditorPage*>(FTabs->currentWidget());
    TSaveDialog dialog(this);
    dialog.SetFilter("Delphi project (*.dpr)|*.dpr|Any file (*.*)|*.*");
    dialog.SetFileName(page->FileName());
    if (!dialog.Execute()) {
        return;
    }
    FileBytes::Replace(dialog.FileName(), page->AnsiText());
    page->SavedAs(dialog.FileName());
    ShowPageState(FTabs->currentIndex());
}

void TMainWindow::ShowPageState(int index) {
    const auto* page = static_cast<const TEditorPage*>(FTabs->widget(index));
    FTabs->setTabText(index, page->Caption());
    QString tip = page->Unnamed() ? page->Caption() + QStringLiteral(" (unnamed)")
                                  : FromAnsi(page->FileName());
    if (!page->Saved()) {
        tip += QStringLiteral(" (not saved)");
    }
    FTabs->setTabToolTip(index, tip);
}

TMenuItem* TMainWindow::AddMenu(const char* caption) {
    auto* menu = new TMenuItem();
    menu->SetCaption(caption);
    FMainMenu->Items()->Add(menu);
    return menu;
}

TMenuItem* TMainWindow::AddCommand(TMenuItem* menu, const char* caption,
                                   std::function<void()> command) {
    auto* item = new TMenuItem();
    item->SetCaption(caption);
    if (command) {
        item->SetOnClick([command = std::move(command)](TObject*) { command(); });
    }
    menu->Add(item);
    return item;
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) {
        emit Closed();
    }
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || !FKeymap) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) {
        return false;
    }
    const TShortCut key = KeyMap::ShortCutFromKeyEvent(*static_cast<QKeyEvent*>(event));
    if (key == 0) {
        return false;
    }
    if (press) {
        return FKeymap->Dispatch(key);
    }
    // As in the IDE, the keymap comes before the menus' keys and mnemonics:
    // claiming the override makes Qt deliver the key as a plain press.
    if (FKeymap->Binds(key)) {
        event->accept();
        return true;
    }
    return false;
}
