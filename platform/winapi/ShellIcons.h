#pragma once
// A file's icon, the one a desktop file manager shows for it: a program
// that an installed application (its .desktop entry) starts shows that
// application's icon, any other file the icon of its type, a missing file
// none. GUI thread only, as Qt's pixmaps are.

#include "platform/winapi/Windows.h"

#include <QIcon>
#include <QPixmap>
#include <memory>

class TShellIconIndex;

// Extracts the icon at `iconIndex` of the ANSI path `file`; a file has one,
// at index 0. `large` (32 x 32) and `small` (16 x 16) are arrays of `count`
// handles; a null one is a size not wanted. Returns how many icons were
// extracted: 1, or 0 with the wanted first handles set to nullptr. The
// caller owns each handle it gets and frees it with DestroyIcon.
UINT ExtractIconExA(const char* file, int iconIndex, HICON* large, HICON* small, UINT count);
// An icon of `image`, owned by the caller until DestroyIcon; nullptr for a
// null image.
HICON CreateIconFromPixmap(const QPixmap& image);
// Frees an icon; false for nullptr.
bool DestroyIcon(HICON icon);

// The image of an icon, a copy that outlives the handle; null for nullptr.
QPixmap PixmapOf(HICON icon);
QIcon IconOf(HICON icon);

// While one lives, ExtractIconExA answers from it: the installed
// applications are read once, when it is made, and each icon is rendered
// once per application icon and per file type, so a long list costs a
// lookup per file. Without one, each call looks up what it needs itself.
// Make it on the GUI thread (a window holds one as a member); the newest
// one serves.
class TShellIconCache {
public:
    TShellIconCache();
    ~TShellIconCache();
    TShellIconCache(const TShellIconCache&) = delete;
    TShellIconCache& operator=(const TShellIconCache&) = delete;

private:
    std::unique_ptr<TShellIconIndex> FIndex;
};
