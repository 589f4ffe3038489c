#pragma once
// Follows the files open in the editor on disk, as the IDE does: a page
// without edits shows a change at once, a page with edits asks before it
// drops them, and a file removed marks its page until it is saved again.
// Saving over a change made on disk asks first. A page knows the version it
// read or wrote, so the window's own saves are no change.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TEditorPage;

class TDiskWatch : public QObject {
    Q_OBJECT
public:
    using PageList = std::function<std::vector<TEditorPage*>()>;
    // `window` owns the questions; `pages` lists the open pages.
    TDiskWatch(QWidget* window, PageList pages);

    // Watches the files of the pages and their folders; after a page opened
    // or was saved under a new name.
    void Follow();
    // Looks at every page's file now.
    void Check();
    // Whether saving `page` over its file may go on: asks when the file has
    // changed since the page read or wrote it.
    bool MayOverwrite(TEditorPage* page);

signals:
    // A page changed with its file; what the status bar says of it.
    void PageChanged(TEditorPage* page, const QString& message);
    // After each look at the files.
    void Checked();

private:
    // Check() once the events at hand are handled.
    void CheckSoon();
    void CheckPage(TEditorPage* page);
    // Whether the file of `page` now holds other bytes than the page read.
    bool ChangedOnDisk(TEditorPage* page);
    bool Ask(TEditorPage* page, const char* question, unsigned buttons, int yes) const;

    QWidget* FWindow;
    PageList FPages;
    QFileSystemWatcher FWatcher;
    bool FCheckDue = false;
    bool FChecking = false;
    bool FCheckAgain = false;
};
