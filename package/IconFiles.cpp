// lsiconfiles FOLDER: writes the programs' icons as the icon theme wants
// them, FOLDER/hicolor/<size>x<size>/apps/<name>.png, for the install rules.

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <functional>

#include "host/HostIcon.h"
#include "setup/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lsiconfiles FOLDER\n", stderr);
        return 2;
    }
    // Pairs a file name with the function that draws the icon at a given size, so another program
    // needs just one more entry below.
    struct Icon {
        const char* Name;
        std::function<QImage(int)> Draw;
    };
    const Icon icons[] = {{"lsidetools-idehost", HostIcon::Image},
                          {"lsidetools-setup", ProgramIcon::Image}};
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The size fills both places of %2: 48 gives hicolor/48x48/apps under the root.
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        // Succeeds as well when the folder is already there, so the tool can be run again over its
        // own output.
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "lsiconfiles: cannot create %s\n",
                         folder.toLocal8Bit().constData());
            return 1;
        }
        for (const Icon& icon : icons) {
            const QString file =
                QStringLiteral("%1/%2.png").arg(folder, QString::fromLatin1(icon.Name));
            // Each size is drawn afresh, not scaled from another. QImage takes the PNG format from
            // the file's suffix.
            if (!icon.Draw(size).save(file)) {
                std::fprintf(stderr, "lsiconfiles: cannot write %s\n",
                             file.toLocal8Bit().constData());
                return 1;
            }
        }
    }
    return 0;
}
