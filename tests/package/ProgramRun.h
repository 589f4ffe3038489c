#pragma once
// A program of the package run to its end as a user or a script runs it: its
// exit code and what it wrote, with the environment the test gives it.

#include <QProcessEnvironment>
#include <QStringList>
#include <initializer_list>
#include <string>

struct ProgramRun {
    int ExitCode;
    std::string Output;
    std::string Errors;
};

// A program's arguments, given as UTF-8.
QStringList Arguments(std::initializer_list<std::string> arguments);

// The test's own environment without a window system: no X or Wayland
// display and no Qt platform chosen.
QProcessEnvironment WithoutDisplay();

// As the test's, and with the libraries found only through the programs' own
// run paths (no LD_LIBRARY_PATH); Qt on its offscreen platform.
QProcessEnvironment OffscreenWithoutLibraryPath();

// Runs `program`, which must end normally; children obey file permissions
// even when the tests run as root.
ProgramRun RunProgram(const std::string& program, const QStringList& arguments,
                      const QProcessEnvironment& environment);
