#pragma once
// The installer's command line, for scripts: `SetUpLsTools --install |
// --uninstall [--ide 7|2007|all] [--quiet]` does the registry work of the
// window's button for the IDEs named, without a window. Without options the
// program shows its window.

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "setup/KnownIdes.h"

struct TSetUpCommand {
    enum class TAction { Window, Help, Version, Install, Uninstall };

    TAction Action = TAction::Window;
    // The IDEs named; of these, the ones found are worked on.
    std::vector<const TIdeRelease*> Ides;
    // Messages go to standard error instead of message boxes.
    bool Quiet = false;
    // Why the arguments were refused (UTF-8); empty when they were not.
    std::string Error;
};

namespace SetUpCommandLine {

inline constexpr int kDone = 0;
// No IDE named is found, or each is in the asked state already.
inline constexpr int kNothingToDo = 1;
// A library is missing, the registry failed, or the arguments were wrong.
inline constexpr int kFailed = 2;

// `arguments` as the program got them, its own name first.
TSetUpCommand Parse(const QStringList& arguments);

// The text of --help (UTF-8), naming the folder the libraries are taken from.
std::string Usage(const std::string& libraryFolder);

// Shows one message (ANSI text); `warning` when something was left undone.
using Report = std::function<void(const std::string& text, bool warning)>;

// Registers the add-in with the IDEs of an install or uninstall command
// found in the current user's registry, or removes it; returns the exit
// code. Registry errors go to the application's error display.
int Run(const TSetUpCommand& command, const std::string& libraryFolder, const Report& report);

// Writes an ANSI message to standard error as UTF-8 lines.
void WriteToStandardError(const std::string& text);

}  // namespace SetUpCommandLine
