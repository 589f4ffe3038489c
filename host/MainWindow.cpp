#include "host/MainWindow.h"

#include "host/Keymap.h"
#include "platform/vcl/KeyMap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>

TMainWindow::TMainWindow(const QString& title)
    : FMainMenu(std::make_unique<TMainMenu>(menuBar())), FEditor(new QPlainTextEdit(this)) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("MainWindow"));
    FEditor->setObjectName(QStringLiteral("CodeEditor"));
    FEditor->setFont(QFont(QStringLiteral("Monospace")));
    FEditor->setPlainText(QStringLiteral("program Project1;\n\nbegin\nend.\n"));
    setCentralWidget(FEditor);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 600);

    TMenuItem* file = AddMenu("&File");
    FNewMenu = AddCommand(file, "&New", nullptr);
    AddCommand(file, "-", nullptr);
    AddCommand(file, "E&xit", [this] { close(); });

    TMenuItem* edit = AddMenu("&Edit");
    AddCommand(edit, "&Undo", [this] { FEditor->undo(); });
    AddCommand(edit, "&Redo", [this] { FEditor->redo(); });
    AddCommand(edit, "-", nullptr);
    AddCommand(edit, "Cu&t", [this] { FEditor->cut(); });
    AddCommand(edit, "&Copy", [this] { FEditor->copy(); });
    AddCommand(edit, "&Paste", [this] { FEditor->paste(); });
    AddCommand(edit, "Select &All", [this] { FEditor->selectAll(); });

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
