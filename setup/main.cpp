// SetUpLsTools: registers the add-in with the Delphi IDEs of the current user,
// in its window or, for scripts, from the command line.

#include <QApplication>
#include <cstdio>

#include "platform/vcl/Forms.h"
#include "platform/winapi/InstallLayout.h"
#include "platform/winapi/MessageBox.h"
#include "setup/FrmSetUp.h"
#include "setup/ProgramIcon.h"
#include "setup/SetUpCommandLine.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// Without one, QApplication ends the program before it could say why.
bool HasDisplay() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void ShowBox(const std::string& text, bool warning) {
    MessageBoxA(nullptr, text.c_str(), "消息",
                MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

}  // namespace

int main(int argc, char** argv) {
    using SetUpCommandLine::kFailed;
    using TAction = TSetUpCommand::TAction;
    // Also the class of the installer's window, which its desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral("SetUpLsTools"));
    const TSetUpCommand command = SetUpCommandLine::Parse(Arguments(argc, argv));
    const std::string libraries = InstallLayout::LibraryFolder();
    if (!command.Error.empty()) {
        std::fprintf(stderr, "SetUpLsTools: %s\nTry SetUpLsTools --help.\n", command.Error.c_str());
        return kFailed;
    }
    if (command.Action == TAction::Help) {
        std::fputs(SetUpCommandLine::Usage(libraries).c_str(), stdout);
        return 0;
    }
    if (command.Action == TAction::Version) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), LS_VERSION);
        return 0;
    }
    Application->SetTitle("SetUpLsTools");
    const bool display = HasDisplay();
    if (command.Quiet || (!display && command.Action != TAction::Window)) {
        // No window at all: this works where there is no display.
        Application->SetExceptionDisplay(SetUpCommandLine::WriteToStandardError);
        return SetUpCommandLine::Run(command, libraries, [](const std::string& text, bool) {
            SetUpCommandLine::WriteToStandardError(text);
        });
    }
    if (!display) {
        std::fputs(
            "SetUpLsTools: no display to show the window on; --install or --uninstall "
            "work without one\n",
            stderr);
        return kFailed;
    }
    QApplication app(argc, argv);
    QApplication::setWindowIcon(ProgramIcon::Icon());
    QApplication::setDesktopFileName(QStringLiteral("lsidetools-setup"));
    if (command.Action != TAction::Window) {
        return SetUpCommandLine::Run(command, libraries, ShowBox);
    }
    TForm1 form(libraries);
    form.show();
    return QApplication::exec();
}
