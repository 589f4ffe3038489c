/*
 * Builds the fpc command line, waits for the run and sorts the result into not run, failed or
 * compiled.
 */
#include "support/FreePascalCompiler.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace FreePascalCompiler {

Outcome Compile(const std::string& source, const std::string& outputFolder,
                const std::vector<std::string>& options) {
    QStringList arguments{QStringLiteral("-Mdelphi")};
    for (const std::string& option : options) {
        arguments << QString::fromStdString(option);
    }
    const QString output = QString::fromStdString(outputFolder);
    arguments << QStringLiteral("-FU") + output << QStringLiteral("-FE") + output
              << QString::fromStdString(source);
    QProcess fpc;
    fpc.setProcessChannelMode(QProcess::MergedChannels);
    fpc.start(QStringLiteral("fpc"), arguments);
    // Also false when fpc could not be started, so a missing compiler and a run past 120 seconds
    // both return with Ran false.
    if (!fpc.waitForFinished(120000)) {
        return {false, false,
                "fpc (Free Pascal) did not run: " + fpc.errorString().toStdString() +
                    "; scripts/install-deps installs it"};
    }
    // A crashed fpc counts as run but not compiled.
    return {true, fpc.exitStatus() == QProcess::NormalExit && fpc.exitCode() == 0,
            fpc.readAll().toStdString()};
}

}  // namespace FreePascalCompiler
