#include "platform/winapi/ShellIconIndex.h"

#include "platform/winapi/XdgDirs.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <filesystem>

namespace {

constexpr int LargeSide = 32;
constexpr int SmallSide = 16;

QString FileName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QStringList Merged(QStringList first, const QStringList& rest) {
    for (const QString& path : rest) {
        if (!first.contains(path)) {
            first << path;
        }
    }
    return first;
}

// Qt knows the icon theme folders only where a desktop's platform plugin
// tells it. The XDG folders go first, ahead of what the platform gave at the
// first call, so that every desktop, and a test's own folders, agree.
void UseXdgIconFolders(const std::vector<std::string>& dataDirs) {
    static const QStringList platformThemePaths = QIcon::themeSearchPaths();
    static const QStringList platformFallbackPaths = QIcon::fallbackSearchPaths();
    QStringList themePaths{QDir::homePath() + QStringLiteral("/.icons")};
    QStringList fallbackPaths;
    for (const std::string& dir : dataDirs) {
        themePaths << FileName(dir) + QStringLiteral("/icons");
        fallbackPaths << FileName(dir) + QStringLiteral("/pixmaps");
    }
    themePaths = Merged(themePaths, platformThemePaths);
    fallbackPaths = Merged(fallbackPaths, platformFallbackPaths);
    // Setting them drops Qt's loaded themes: only when they change.
    if (QIcon::themeSearchPaths() != themePaths) {
        QIcon::setThemeSearchPaths(themePaths);
    }
    if (QIcon::fallbackSearchPaths() != fallbackPaths) {
        QIcon::setFallbackSearchPaths(fallbackPaths);
    }
    // Without a desktop Qt has no theme at all; hicolor is every theme's base.
    const QString hicolor = QStringLiteral("hicolor");
    if (QIcon::themeName().isEmpty()) {
        QIcon::setThemeName(hicolor);
    }
    if (QIcon::fallbackThemeName().isEmpty()) {
        QIcon::setFallbackThemeName(hicolor);
    }
}

// Exactly side x side: an icon that has only smaller or oblong images is
// scaled to fit and centred.
QPixmap Rendered(const QIcon& icon, int side) {
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    if (pixmap.isNull() || pixmap.size() == QSize(side, side)) {
        return pixmap;
    }
    const QPixmap fitted = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap square(side, side);
    square.fill(Qt::transparent);
    QPainter(&square).drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    return square;
}

TIconPair RenderedPair(const QIcon& icon) {
    TIconPair icons{Rendered(icon, LargeSide), Rendered(icon, SmallSide)};
    return icons.Large.isNull() || icons.Small.isNull() ? TIconPair() : icons;
}

// An entry's Icon is an image file or a theme icon's name; some entries
// name the theme icon with its file extension, which the theme leaves out.
QIcon ApplicationIcon(const QString& value) {
    if (QDir::isAbsolutePath(value)) {
        return QIcon(value);
    }
    QString name = value;
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(extension))) {
            name.chop(4);
            break;
        }
    }
    return QIcon::fromTheme(name);
}

// What QFileIconProvider falls back to: the style's folder or file icon.
QIcon StyleIcon(bool folder) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return {};
    }
    return QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

template <typename Make>
TIconPair Cached(QHash<QString, TIconPair>& icons, const QString& key, Make make) {
    const auto found = icons.constFind(key);
    return found != icons.cend() ? *found : *icons.insert(key, make());
}

}  // namespace

TShellIconIndex::TShellIconIndex() : FDataDirs(XdgDirs::DataDirs()) {
    UseXdgIconFolders(FDataDirs);
}

const TDesktopEntryIndex& TShellIconIndex::DesktopEntries() {
    if (!FDesktopEntries) {
        FDesktopEntries.emplace(FDataDirs);
    }
    return *FDesktopEntries;
}

TIconPair TShellIconIndex::IconsOf(const std::string& path) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return {};
    }
    // Only an executable file can be what an application starts.
    if (S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0) {
        std::error_code error;
        const std::string& icon =
            DesktopEntries().IconOf(std::filesystem::canonical(path, error).string());
        if (!icon.empty()) {
            TIconPair icons = ApplicationIcons(QString::fromStdString(icon));
            if (!icons.Large.isNull()) {
                return icons;
            }
        }
    }
    return TypeIcons(path, S_ISDIR(status.st_mode));
}

TIconPair TShellIconIndex::ApplicationIcons(const QString& icon) {
    return Cached(FByIconValue, icon, [&icon] { return RenderedPair(ApplicationIcon(icon)); });
}

// Every folder is of one type; a file's type comes from its name or its
// contents. Without a MIME database every file is of the nameless type.
TIconPair TShellIconIndex::TypeIcons(const std::string& path, bool folder) {
    const QString folderType = QStringLiteral("inode/directory");
    const QMimeType type = folder ? FMimeTypes.mimeTypeForName(folderType)
                                  : FMimeTypes.mimeTypeForFile(FileName(path));
    return Cached(FByMimeType, folder ? folderType : type.name(), [&type, folder] {
        TIconPair icons = RenderedPair(QIcon::fromTheme(type.iconName()));
        if (icons.Large.isNull()) {
            icons = RenderedPair(QIcon::fromTheme(type.genericIconName()));
        }
        return icons.Large.isNull() ? RenderedPair(StyleIcon(folder)) : icons;
    });
}
