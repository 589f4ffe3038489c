/*
 * Looks a resource up in two steps, first the type's folder inside the module's, then the name
 * inside that, and returns the whole file's bytes. The case of type and name does not matter, but
 * the module goes into the path as spelt.
 */
#include "platform/winapi/Resources.h"

#include "platform/winapi/AnsiQString.h"

#include <QDir>
#include <QFile>

namespace {

// The entry of `folder` whose name equals `name` without regard to case.
QString FindEntry(const QString& folder, const QString& name) {
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return folder + QLatin1Char('/') + entry;
        }
    }
    return {};
}

}  // namespace

namespace Resources {

std::optional<QByteArray> Find(const std::string& module, const std::string& name,
                               const std::string& type) {
    const QString typeFolder = FindEntry(QStringLiteral(":/") + FromAnsi(module), FromAnsi(type));
    if (typeFolder.isEmpty()) {
        return std::nullopt;
    }
    const QString path = FindEntry(typeFolder, FromAnsi(name));
    QFile file(path);
    // An empty path is FindEntry's answer for no match.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace Resources
