/*
 * Runs a packaged program as a child process and hands back its exit code with both output
 * streams. A test builds the argument list and picks one of two environments, each an edited copy
 * of its own, then passes both to the runner. A hang or a crash is recorded as a test failure
 * there, yet the result is still returned, so the caller's own checks run too.
 */
#include "package/ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "support/FilePermissionsChild.h"

QStringList Arguments(std::initializer_list<std::string> arguments) {
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    return list;
}

QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: an inherited "offscreen" would let Qt start with no display
    // and hide the case under test.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

QProcessEnvironment OffscreenWithoutLibraryPath() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    return environment;
}

ProgramRun RunProgram(const std::string& program, const QStringList& arguments,
                      const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Has to come before start(), since the child takes its settings from the process object at
    // launch.
    FilePermissionsChild::Apply(process);
    process.start(QString::fromStdString(program), arguments);
    // The limit is 300000 ms, five minutes. The wait also returns false when the program could not
    // be started at all.
    EXPECT_TRUE(process.waitForFinished(300000)) << program << " did not finish";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program << " crashed";
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}
