#include "FreePascal.h"

#include "support/TemporaryFolder.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace FreePascal {

std::string CompileErrors(const std::string& program) {
    TemporaryFolder folder;
    const std::string source = folder.File("Project1.dpr");
    TemporaryFolder::Put(source, program);
    const QString output = QString::fromStdString(folder.Path().string());
    QProcess fpc;
    fpc.setProcessChannelMode(QProcess::MergedChannels);
    // -Cn: compiled is enough, nothing is linked.
    fpc.start(QStringLiteral(LS_FPC),
              {QStringLiteral("-Mdelphi"), QStringLiteral("-Cn"),
               QStringLiteral("-Fu" LS_PASCAL_UNITS), QStringLiteral("-FU") + output,
               QStringLiteral("-FE") + output, QString::fromStdString(source)});
    if (!fpc.waitForFinished(60000)) {
        return "fpc did not run: " + fpc.errorString().toStdString();
    }
    if (fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0) {
        return {};
    }
    const std::string messages = fpc.readAll().toStdString();
    return messages.empty() ? "fpc failed" : messages;
}

}  // namespace FreePascal
