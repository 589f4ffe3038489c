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

void ShowBox(const std::string& text, bool warning) {
    MessageBoxA(nullptr, text.c_str(), "消息",
                MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

}  // namespace

int main(int argc, char** argv) {
    using SetUpCommandLine::kFailed;
    using TAction = TSetUpCommand::TAction;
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
    Application->SetTitle("SetUpLsTools");
    if (command.Quiet) {
        // No window at all: this works where there is no display.
        Application->SetExceptionDisplay(SetUpCommandLine::WriteToStandardError);
        return SetUpCommandLine::Run(command, libraries, [](const std::string& text, bool) {
            SetUpCommandLine::WriteToStandardError(text);
        });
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
