/*
 * Puts a Windows-style icon API over a Qt icon lookup: a handle is a heap object holding one
 * pixmap, and DestroyIcon deletes it. Extraction turns the ANSI path into UTF-8 and asks the
 * newest live cache, or a temporary index when none lives. Caches enter a shared list when made
 * and leave it when destroyed; nothing locks that list, so the thread check must pass before it is
 * read.
 */
#include "platform/winapi/ShellIcons.h"

#include "platform/winapi/CodePage.h"
#include "platform/winapi/ShellIconIndex.h"

#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <vector>

struct TIconImage {
    QPixmap Pixmap;
};

namespace {

// The caches alive, newest last; touched on the GUI thread only.
std::vector<TShellIconIndex*>& LiveCaches() {
    static std::vector<TShellIconIndex*> caches;
    return caches;
}

bool OnGuiThread() {
    // The cast gives null both without an application and for one without a GUI, so thread() is
    // called only on a valid pointer.
    const QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication*>(application) != nullptr &&
           QThread::currentThread() == application->thread();
}

TIconPair IconsOf(const char* file) {
    const std::string path = CodePage::AnsiToUtf8(file);
    if (!LiveCaches().empty()) {
        return LiveCaches().back()->IconsOf(path);
    }
    TShellIconIndex own;
    return own.IconsOf(path);
}

}  // namespace

UINT ExtractIconExA(const char* file, int iconIndex, HICON* large, HICON* small, UINT count) {
    if (count == 0) {
        return 0;
    }
    // Cleared before the checks below, so a caller that gets 0 back does not hold an uninitialised
    // handle. A count of 0 returned earlier because such an array may have no first element.
    for (HICON* handle : {large, small}) {
        if (handle != nullptr) {
            *handle = nullptr;
        }
    }
    if (file == nullptr || *file == '\0' || iconIndex != 0 || !OnGuiThread()) {
        return 0;
    }
    const TIconPair icons = IconsOf(file);
    if (icons.Large.isNull()) {
        return 0;
    }
    if (large != nullptr) {
        *large = new TIconImage{icons.Large};
    }
    if (small != nullptr) {
        *small = new TIconImage{icons.Small};
    }
    return 1;
}

HICON CreateIconFromPixmap(const QPixmap& image) {
    return image.isNull() ? nullptr : new TIconImage{image};
}

bool DestroyIcon(HICON icon) {
    delete icon;
    return icon != nullptr;
}

QPixmap PixmapOf(HICON icon) {
    return icon != nullptr ? icon->Pixmap : QPixmap();
}

QIcon IconOf(HICON icon) {
    return icon != nullptr ? QIcon(icon->Pixmap) : QIcon();
}

TShellIconCache::TShellIconCache() : FIndex(std::make_unique<TShellIconIndex>()) {
    // Read now: the list shows what was installed when its window opened.
    FIndex->DesktopEntries();
    LiveCaches().push_back(FIndex.get());
}

TShellIconCache::~TShellIconCache() {
    auto& caches = LiveCaches();
    // Searched for rather than popped, since caches may end in any order. The entry must go before
    // FIndex is freed, which follows this body, or a later extraction would use a dead index.
    caches.erase(std::find(caches.begin(), caches.end(), FIndex.get()));
}
