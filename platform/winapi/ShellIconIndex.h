#pragma once
// Files' icons as a desktop file manager shows them: a program that an
// installed application starts shows that application's icon, any other
// file the icon of its type. Each icon is looked up and rendered once; GUI
// thread only, as Qt's pixmaps and icon theme are.

#include "platform/winapi/DesktopEntryIndex.h"

#include <QHash>
#include <QMimeDatabase>
#include <QPixmap>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// Both null when the file has no icon.
struct TIconPair {
    QPixmap Large;  // 32 x 32
    QPixmap Small;  // 16 x 16
};

class TShellIconIndex {
public:
    // Points Qt's icon theme lookup at the XDG folders.
    TShellIconIndex();

    // `path` is the file system's (UTF-8).
    TIconPair IconsOf(const std::string& path);

    // The installed applications, read at the first call.
    const TDesktopEntryIndex& DesktopEntries();

private:
    TIconPair ApplicationIcons(const QString& icon);
    TIconPair TypeIcons(const std::string& path, bool folder);

    std::vector<std::string> FDataDirs;
    std::optional<TDesktopEntryIndex> FDesktopEntries;
    QMimeDatabase FMimeTypes;
    QHash<QString, TIconPair> FByIconValue;
    QHash<QString, TIconPair> FByMimeType;
};
