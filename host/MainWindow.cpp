/*
 * Runs the editor window: tabs of pages, the menus that act on them, opening and saving files, and
 * the route of key presses to the experts' keymap. Pages enter through OpenPage, and saves end in
 * Write, which updates the page, the disk watch, the tab and the status bar in turn. Tab captions
 * and the format label are recomputed from the page whenever a signal or a save may have changed
 * them. Closing passes through ConfirmClose, which uses the same save path as the menus.
 */
#include "host/MainWindow.h"

#include "host/DiskWatch.h"
#include "host/EditorPage.h"
#include "host/Keymap.h"
#include "host/MessageView.h"
#include "host/SourceFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HotKey.h"
#include "platform/vcl/KeyMap.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <utility>

namespace {

// What File, Open lists first; Save As offers it too.
constexpr const char* kSourceFilter =
    "Delphi source (*.pas;*.dpr;*.dpk;*.inc)|*.pas;*.dpr;*.dpk;*.inc|Any file (*.*)|*.*";

}  // namespace

// The tab and disk signals are connected before the scratch page is opened, so its format reaches
// the status bar like that of a later page.
TMainWindow::TMainWindow(const QString& title, bool scratch)
    : FMainMenu(std::make_unique<TMainMenu>(menuBar())),
      FTabs(new QTabWidget(this)),
      FDiskWatch(new TDiskWatch(this, [this] { return Pages(); })),
      FFormat(new QLabel(this)),
      FMessageView(new TMessageView(this)) {
    setWindowTitle(title);
    setObjectName(QStringLiteral("MainWindow"));
    FTabs->setObjectName(QStringLiteral("EditorTabs"));
    setCentralWidget(FTabs);
    addDockWidget(Qt::BottomDockWidgetArea, FMessageView);
    FFormat->setObjectName(QStringLiteral("FileFormat"));
    statusBar()->addPermanentWidget(FFormat);
    connect(FTabs, &QTabWidget::currentChanged, this, &TMainWindow::ShowFormat);
    connect(FDiskWatch, &TDiskWatch::PageChanged, this,
            [this](TEditorPage* page, const QString& message) {
                ShowPageState(page);
                ShowFormat();
                if (!message.isEmpty()) {
                    statusBar()->showMessage(message);
                }
            });
    if (scratch) {
        FScratch = new TEditorPage("Scratch", "program Project1;\n\nbegin\nend.\n", true);
        FScratch->setObjectName(QStringLiteral("CodeEditor"));
        OpenPage(FScratch, true);
    }
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 600);

    TMenuItem* file = AddMenu("&File");
    FNewMenu = AddCommand(file, "&New", nullptr);
    AddCommand(file, "&Open...", [this] { Open(); });
    TMenuItem* save =
        AddCommand(file, "&Save", OnPage([this](TEditorPage* page) { SavePage(page); }));
    AddCommand(file, "Save &As...", OnPage([this](TEditorPage* page) { SaveAs(page); }));
    TMenuItem* saveAll = AddCommand(file, "Save A&ll", [this] { SaveAll(); });
    AddCommand(file, "-", nullptr);
    AddCommand(file, "E&xit", [this] { close(); });
    BindKey(save, TShortCut{scCtrl | 'S'});
    BindKey(saveAll, TShortCut{scShift | scCtrl | 'S'});

    TMenuItem* edit = AddMenu("&Edit");
    AddCommand(edit, "&Undo", OnPage(&QPlainTextEdit::undo));
    AddCommand(edit, "&Redo", OnPage(&QPlainTextEdit::redo));
    AddCommand(edit, "-", nullptr);
    AddCommand(edit, "Cu&t", OnPage(&QPlainTextEdit::cut));
    AddCommand(edit, "&Copy", OnPage(&QPlainTextEdit::copy));
    AddCommand(edit, "&Paste", OnPage(&QPlainTextEdit::paste));
    AddCommand(edit, "Select &All", OnPage(&QPlainTextEdit::selectAll));

    TMenuItem* view = AddMenu("&View");
    AddCommand(view, "&Status Bar", [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    AddCommand(view, "&Messages", [this] { FMessageView->ShowRow(-1); });

    AddMenu("&Tools");

    TMenuItem* help = AddMenu("&Help");
    AddCommand(help, "&About", [this] {
        QMessageBox::about(this, windowTitle(), QStringLiteral("A host for IDE expert libraries."));
    });

    // Installed on the application rather than on this window, so that keys typed in the experts'
    // own windows pass through eventFilter too.
    qApp->installEventFilter(this);
}

TMainWindow::~TMainWindow() {
    // Done before the members go, so events sent during the teardown no longer come to this
    // filter.
    qApp->removeEventFilter(this);
}

QPlainTextEdit* TMainWindow::Editor() const {
    return CurrentPage();
}

// The cast relies on the tabs holding nothing but TEditorPage widgets, which OpenPage sees to; a
// tab of another kind would break it. Null when there is no tab.
TEditorPage* TMainWindow::CurrentPage() const {
    return static_cast<TEditorPage*>(FTabs->currentWidget());
}

TEditorPage* TMainWindow::FilePage() const {
    TEditorPage* page = CurrentPage();
    return page && IsFile(page) ? page : nullptr;
}

// The scratch page counts as a file only once it has a name of its own. Until then it is left out
// of SaveAll and the question on closing, while an unnamed project page is included.
bool TMainWindow::IsFile(const TEditorPage* page) const {
    return page != FScratch.data() || !page->Unnamed();
}

// Unnamed pages are passed over, since their file name is only a proposal. Names are compared byte
// for byte, so the caller must pass the absolute, cleaned form that OpenFile makes.
TEditorPage* TMainWindow::PageOf(const std::string& fileName) const {
    for (TEditorPage* page : Pages()) {
        if (!page->Unnamed() && page->FileName() == fileName) {
            return page;
        }
    }
    return nullptr;
}

// The tab widget becomes the page's parent and so its owner. The tab must exist before
// ShowPageState, which looks it up by page. The first tab becomes current in Qt even when `show`
// is false.
void TMainWindow::OpenPage(TEditorPage* page, bool show) {
    FTabs->addTab(page, QString());
    ShowPageState(page);
    connect(page->document(), &QTextDocument::modificationChanged, this,
            [this, page] { ShowPageState(page); });
    if (show) {
        FTabs->setCurrentWidget(page);
    }
}

void TMainWindow::OpenFile(const QString& path) {
    // One spelling for each path, so PageOf recognises an open file: from /work, "src/../a.pas"
    // becomes "/work/a.pas".
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    const std::string fileName = ToAnsi(absolute);
    // The IDE names files in GBK: a name it cannot write names another file
    // or none.
    if (FromAnsi(fileName) != absolute) {
        throw EFOpenError(SysUtils::Format(
            "Cannot open file \"%s\". GBK has no characters for its name", fileName.c_str()));
    }
    if (TEditorPage* open = PageOf(fileName)) {
        FTabs->setCurrentWidget(open);
        return;
    }
    // Read before a page is made, so a file that cannot be read raises and leaves no empty tab
    // behind.
    SourceFile::TContents contents = SourceFile::Read(fileName);
    OpenPage(TEditorPage::OfFile(fileName, std::move(contents.Bytes), contents.Stamp), true);
    FDiskWatch->Follow();
}

void TMainWindow::Open() {
    TOpenDialog dialog(this);
    dialog.SetFilter(kSourceFilter);
    if (dialog.Execute()) {
        // The file system's name is passed on instead of the ANSI one, so OpenFile can still
        // notice characters that GBK lacks.
        OpenFile(QString::fromStdString(dialog.FileSystemName()));
    }
}

// False means the user cancelled or the disk watch refused; a failing write raises instead. A page
// called just "Project1.dpr" goes to SaveAs, as it has no folder to be written to.
bool TMainWindow::SavePage(TEditorPage* page) {
    // A module named without a folder has no place on disk yet.
    if (page->Unnamed() || !QDir::isAbsolutePath(FromAnsi(page->FileName()))) {
        return SaveAs(page);
    }
    if (!FDiskWatch->MayOverwrite(page)) {
        return false;
    }
    Write(page, page->FileName());
    return true;
}

bool TMainWindow::SaveAs(TEditorPage* page) {
    TSaveDialog dialog(this);
    dialog.SetFilter(kSourceFilter);
    dialog.SetFileName(page->FileName());
    if (!dialog.Execute()) {
        return false;
    }
    Write(page, dialog.FileName());
    return true;
}

// The page is told of the save only after the write has succeeded, so a write that raises leaves
// its name and saved state as they were. Follow comes after SavedAs, because Save As may have
// given the page a new path to watch.
void TMainWindow::Write(TEditorPage* page, const std::string& fileName) {
    std::string bytes = page->Bytes();
    const FileStamp stamp = SourceFile::Write(fileName, bytes);
    page->SavedAs(fileName, std::move(bytes), stamp);
    FDiskWatch->Follow();
    ShowPageState(page);
    ShowFormat();
}

std::vector<TEditorPage*> TMainWindow::Pages() const {
    std::vector<TEditorPage*> pages;
    for (int index = 0; index < FTabs->count(); ++index) {
        pages.push_back(static_cast<TEditorPage*>(FTabs->widget(index)));
    }
    return pages;
}

std::vector<TEditorPage*> TMainWindow::UnsavedFiles() const {
    std::vector<TEditorPage*> pages;
    for (TEditorPage* page : Pages()) {
        // Saved() is asked rather than the document's modified flag, since a page nobody has
        // edited can still differ from the disk or not be there at all.
        if (IsFile(page) && !page->Saved()) {
            pages.push_back(page);
        }
    }
    return pages;
}

// Stops at the first page whose save is cancelled or refused; the pages before it stay saved. The
// list is taken once, before the first save changes it.
bool TMainWindow::SaveAll() {
    for (TEditorPage* page : UnsavedFiles()) {
        if (!SavePage(page)) {
            return false;
        }
    }
    return true;
}

// Works out caption and tooltip afresh each time, so it can be called after any change. A modified
// "R&D.pas" is set as "R&&D.pas*" and shows as "R&D.pas*". The caption can carry both marks, while
// the tooltip names one state: deleted before modified before not saved.
void TMainWindow::ShowPageState(TEditorPage* page) {
    const int index = FTabs->indexOf(page);
    if (index < 0) {
        return;
    }
    QString caption = page->Caption();
    // An ampersand in a file name is no mnemonic.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (page->document()->isModified()) {
        caption += QLatin1Char('*');
    }
    if (page->Removed()) {
        caption += QStringLiteral(" (deleted)");
    }
    FTabs->setTabText(index, caption);
    QString tip = page->Unnamed() ? page->Caption() + QStringLiteral(" (unnamed)")
                                  : FromAnsi(page->FileName());
    if (page->Removed()) {
        tip += QStringLiteral(" (deleted on disk)");
    } else if (page->document()->isModified()) {
        tip += QStringLiteral(" (modified)");
    } else if (!page->Saved()) {
        tip += QStringLiteral(" (not saved)");
    }
    FTabs->setTabToolTip(index, tip);
}

void TMainWindow::ShowFormat() {
    const TEditorPage* page = CurrentPage();
    FFormat->setText(page ? page->Format() : QString());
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
    // Without a command the item gets no click handler, as for separators and for "&New", which
    // only holds a submenu.
    if (command) {
        item->SetOnClick([command = std::move(command)](TObject*) { command(); });
    }
    menu->Add(item);
    return item;
}

void TMainWindow::BindKey(TMenuItem* item, TShortCut key) {
    item->SetShortCut(key);
    // Bound on the window, so the key works before the menu was ever shown;
    // the keymap still comes first (eventFilter).
    item->Action()->setShortcut(KeyMap::ShortCutToQt(key));
    addAction(item->Action());
}

// The page is looked up when the command runs, not when the menu is built, so the command acts on
// the tab then in front and does nothing without one.
std::function<void()> TMainWindow::OnPage(std::function<void(TEditorPage*)> command) {
    return [this, command = std::move(command)] {
        if (TEditorPage* page = CurrentPage()) {
            command(page);
        }
    };
}

// True lets the window close. Yes does so only if every save goes through, No drops the changes,
// and Cancel or a closed message box keeps the window.
bool TMainWindow::ConfirmClose() {
    QStringList unsaved;
    for (const TEditorPage* page : UnsavedFiles()) {
        unsaved << page->Caption();
    }
    if (unsaved.isEmpty()) {
        return true;
    }
    const std::string text =
        ToAnsi(QStringLiteral("Save changes to %1?").arg(unsaved.join(QStringLiteral(", "))));
    switch (MessageBoxA(this, text.c_str(), ToAnsi(windowTitle()).c_str(),
                        MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return SaveAll();
        case IDNO:
            return true;
        default:
            return false;
    }
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // A save that fails keeps the window, and says why.
    bool close = false;
    GuardedCall([&] { close = ConfirmClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Closed is sent only for a close that was really accepted, so listeners need not check again.
    if (event->isAccepted()) {
        emit Closed();
    }
}

bool TMainWindow::TakesToolKeys(const QWidget* window) const {
    // As the IDE's keymap: the main window and every window beside it, the
    // experts' own included; a modal dialog and an open menu keep their keys.
    if (window == this) {
        return true;
    }
    // The last test covers a modeless window left open beside a modal dialog: it gets no tool keys
    // until the dialog is gone.
    return window->windowType() != Qt::Popup && !window->isModal() &&
           !QApplication::activeModalWidget();
}

// Qt sends ShortcutOverride before a possible KeyPress, and both come through here. With Ctrl+S
// bound by an expert, the override is claimed, so the Save shortcut does not fire; the KeyPress
// that follows goes to Dispatch. Returning true ends the event here, false lets it travel on.
// Until SetKeymap has been called, every event passes untouched.
bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::ShortcutOverride) || !FKeymap) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A hotkey field records the key it is given instead.
    if (!widget || !TakesToolKeys(widget->window()) || qobject_cast<THotKey*>(widget)) {
        return false;
    }
    const TShortCut key = KeyMap::ShortCutFromKeyEvent(*static_cast<QKeyEvent*>(event));
    if (key == 0) {
        return false;
    }
    if (press) {
        // A press that no expert's procedure handles returns false and reaches the widget as
        // usual.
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
