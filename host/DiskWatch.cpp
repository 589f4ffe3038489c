/*
 * Compares the stamp of each open page's file, and its bytes where the stamp differs, with what
 * the page last read or wrote, and reloads, marks or asks accordingly. Notifications go through
 * CheckSoon to Check, which hands each page with a file to CheckPage, then renews the watches with
 * Follow and emits Checked. Saving takes its own path, through MayOverwrite and ChangedOnDisk. A
 * look asked for while a question is open becomes another round of the one under way.
 */
#include "host/DiskWatch.h"

#include "host/EditorPage.h"
#include "host/SourceFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/MessageBox.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

namespace {

// The page was read from or written to a file: there is one to follow.
bool OnDisk(const TEditorPage* page) {
    return page->DiskStamp().Exists;
}

QString PathOf(const TEditorPage* page) {
    return FromAnsi(page->FileName());
}

}  // namespace

// Nothing is watched until Follow or Check first runs; the page list is asked for anew each time.
TDiskWatch::TDiskWatch(QWidget* window, PageList pages)
    : QObject(window), FWindow(window), FPages(std::move(pages)) {
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TDiskWatch::CheckSoon);
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, &TDiskWatch::CheckSoon);
}

void TDiskWatch::CheckSoon() {
    // A save elsewhere or a build in a watched folder reports many changes
    // at once: one look at the files serves them all.
    if (!FCheckDue) {
        FCheckDue = true;
        QTimer::singleShot(0, this, &TDiskWatch::Check);
    }
}

void TDiskWatch::Follow() {
    QSet<QString> files;
    QSet<QString> folders;
    for (const TEditorPage* page : FPages()) {
        if (OnDisk(page)) {
            const QString path = PathOf(page);
            files.insert(path);
            folders.insert(QFileInfo(path).absolutePath());
        }
    }
    const QStringList watchedFiles = FWatcher.files();
    const QStringList watchedFolders = FWatcher.directories();
    for (const QString& path : watchedFiles + watchedFolders) {
        // A folder stays watched as long as one page's file lies in it.
        if (!files.contains(path) && !folders.contains(path)) {
            FWatcher.removePath(path);
        }
    }
    for (const QString& path : files + folders) {
        // A file replaced by a rename is a new one to watch; one removed
        // shows again in its folder.
        if (!watchedFiles.contains(path) && !watchedFolders.contains(path) &&
            QFileInfo::exists(path)) {
            FWatcher.addPath(path);
        }
    }
}

void TDiskWatch::Check() {
    // A question below runs events, and with them more changes.
    if (FChecking) {
        FCheckAgain = true;
        return;
    }
    FChecking = true;
    FCheckDue = false;
    do {
        FCheckAgain = false;
        // A question lets events run, and a page may be closed in them. The QPointer of a deleted
        // page turns null, so each is tested just before its turn.
        std::vector<QPointer<TEditorPage>> pages;
        for (TEditorPage* page : FPages()) {
            pages.emplace_back(page);
        }
        for (const QPointer<TEditorPage>& page : pages) {
            if (page && OnDisk(page)) {
                GuardedCall([&] { CheckPage(page); });
            }
        }
    } while (FCheckAgain);
    FChecking = false;
    // QFileSystemWatcher stops following a file that was renamed or removed, so the watches are
    // renewed after the look.
    Follow();
    emit Checked();
}

void TDiskWatch::CheckPage(TEditorPage* page) {
    const FileStamp now = SourceFile::Stamp(page->FileName());
    if (!now.Exists) {
        // Reported once: later looks find the page marked already.
        if (!page->Removed()) {
            page->SetRemoved(true);
            emit PageChanged(page, page->Caption() + QStringLiteral(" was removed from the disk"));
        }
        return;
    }
    // A declined stamp counts as known, so the same version is not asked about twice. A file that
    // went away and came back with a known stamp only loses its mark, with an empty message.
    if (now == page->DiskStamp() || now == page->DeclinedStamp) {
        if (page->Removed()) {
            page->SetRemoved(false);
            emit PageChanged(page, QString());
        }
        return;
    }
    SourceFile::TContents contents;
    try {
        contents = SourceFile::Read(page->FileName());
    } catch (const Exception&) {
        // Said once for this version, not at every change in its folder.
        page->DeclinedStamp = now;
        throw;
    }
    // Touched, or written back as it was: the edits stay, nothing to ask.
    if (page->IsLastKnownVersion(contents.Bytes)) {
        page->Adopt(contents.Stamp);
        emit PageChanged(page, QString());
        return;
    }
    // A page without edits skips the question and goes straight to the reload.
    if (page->document()->isModified() && !Ask(page,
                                               "\"%s\" has been modified outside the editor.\n\n"
                                               "Reload it and lose the changes made in the editor?",
                                               MB_YESNO | MB_ICONWARNING, IDYES)) {
        page->DeclinedStamp = contents.Stamp;
        return;
    }
    // The stamp that came with these bytes is passed on, not `now`, which was taken before the
    // read and may be older than them.
    page->Reload(std::move(contents.Bytes), contents.Stamp);
    emit PageChanged(page, page->Caption() + QStringLiteral(" was reloaded: it changed on disk"));
}

// The stamp is the cheap test; the file is read only when it differs. A missing file, or a page
// that has none, is no change, so saving goes on without a question. A file that cannot be read
// counts as changed and leaves the decision to the user.
bool TDiskWatch::ChangedOnDisk(TEditorPage* page) {
    const FileStamp now = SourceFile::Stamp(page->FileName());
    if (!OnDisk(page) || !now.Exists || now == page->DiskStamp()) {
        return false;
    }
    try {
        return !page->IsLastKnownVersion(SourceFile::Read(page->FileName()).Bytes);
    } catch (const Exception&) {
        return true;
    }
}

bool TDiskWatch::MayOverwrite(TEditorPage* page) {
    return !ChangedOnDisk(page) ||
           Ask(page,
               "\"%s\" has been modified outside the editor since it was read.\n\n"
               "Overwrite it with the text in the editor?",
               MB_OKCANCEL | MB_ICONWARNING, IDOK);
}

// `question` must hold exactly one %s, for the file name. An answer other than `yes` counts as a
// refusal.
bool TDiskWatch::Ask(TEditorPage* page, const char* question, unsigned buttons, int yes) const {
    const std::string text = SysUtils::Format(question, page->FileName().c_str());
    return MessageBoxA(FWindow, text.c_str(), ToAnsi(FWindow->windowTitle()).c_str(), buttons) ==
           yes;
}
