// idehost: stands in for the Delphi IDE and loads expert libraries like it.

#include "host/HostIcon.h"
#include "host/IdeHost.h"
#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

namespace {

// "7 or 2007": the --ide values, for help and errors.
QString IdeOptions() {
    QStringList options;
    for (const TIdeVersionInfo& info : IdeVersions::All) {
        options << QString::fromLatin1(info.Option);
    }
    return options.join(QStringLiteral(" or "));
}

// The host's options. Qt's own (-platform, -style) are known only to a
// QApplication, so the parser sees them once the window system is up.
struct THostCommandLine {
    // Must stay the first member: Help and Version are initialised by calls on it, and members are
    // initialised in the order they are declared.
    QCommandLineParser Parser;
    QCommandLineOption Help = Parser.addHelpOption();
    QCommandLineOption Version = Parser.addVersionOption();
    // The default is the version a fresh THostOptions holds, so leaving out --ide and the option's
    // help text agree with it.
    QCommandLineOption Ide{QStringLiteral("ide"),
                           QStringLiteral("The IDE to stand in for: %1.").arg(IdeOptions()),
                           QStringLiteral("version"),
                           QString::fromLatin1(IdeVersions::Of(THostOptions().Version).Option)};
    QCommandLineOption Expert{QStringLiteral("expert"),
                              QStringLiteral("Load this expert library as well."),
                              QStringLiteral("path")};
    QCommandLineOption PrintMenu{QStringLiteral("print-menu"),
                                 QStringLiteral("Print the main menu tree and exit.")};
    QCommandLineOption Screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Write the window with the last menu open to this PNG and exit."),
        QStringLiteral("file")};
    QCommandLineOption NewItem{
        QStringLiteral("new"),
        QStringLiteral("Run the repository wizard with this ID string at start."),
        QStringLiteral("id")};
    QCommandLineOption PrintSource{
        QStringLiteral("print-source"),
        QStringLiteral("Print the source of the module the wizard created and exit.")};

    THostCommandLine() {
        Parser.setApplicationDescription(
            QStringLiteral("Loads IDE expert libraries into a host IDE."));
        Parser.addOptions({Ide, Expert, PrintMenu, Screenshot, NewItem, PrintSource});
        Parser.addPositionalArgument(
            QStringLiteral("FILE"),
            QStringLiteral("Open these files in the editor, each in its tab."),
            QStringLiteral("[FILE...]"));
    }
};

// --help, --help-all and --version are answered before the window system
// starts, so they work where there is no display; they end the program.
void AnswerHelpAndVersion(int argc, char** argv) {
    // Converted by hand, as QCoreApplication::arguments needs an application object and none
    // exists yet.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    THostCommandLine commandLine;
    QCommandLineParser& parser = commandLine.Parser;
    // Qt's own options are unknown here and make the parse fail as well. Nothing is reported:
    // ParseOptions parses again after QApplication has taken its options out, and complains about
    // what is still wrong.
    if (!parser.parse(arguments)) {
        return;
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Only a QApplication lists the window system's options; offscreen
        // lists them without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QApplication app(argc, argv);
        parser.process(app);
    }
    if (parser.isSet(commandLine.Help) || parser.isSet(commandLine.Version)) {
        const QCoreApplication app(argc, argv);
        // Prints the answer and exits, so control does not come back to main.
        parser.process(app);
    }
}

// Fills the options from the command line. An unknown option or a missing value ends the program
// inside process; false is left for an --ide value that IdeVersions does not know, after a
// message.
bool ParseOptions(const QApplication& app, THostOptions& options) {
    THostCommandLine commandLine;
    QCommandLineParser& parser = commandLine.Parser;
    parser.process(app);

    const TIdeVersionInfo* version =
        IdeVersions::FromOption(parser.value(commandLine.Ide).toStdString());
    if (!version) {
        std::fprintf(stderr, "idehost: --ide takes %s\n", IdeOptions().toUtf8().constData());
        return false;
    }
    options.Version = version->Version;
    // --expert may be given several times; each path is added in the order given.
    for (const QString& path : parser.values(commandLine.Expert)) {
        options.Experts.push_back(ToAnsi(path));
    }
    options.PrintMenu = parser.isSet(commandLine.PrintMenu);
    options.Screenshot = parser.value(commandLine.Screenshot);
    options.NewWizard = ToAnsi(parser.value(commandLine.NewItem));
    options.PrintSource = parser.isSet(commandLine.PrintSource);
    const QStringList files = parser.positionalArguments();
    options.Files.assign(files.begin(), files.end());
    return true;
}

}  // namespace

// Exit codes are 2 for a bad --ide value and 1 for a run that could not deliver what was asked;
// otherwise it is 0 or the result of the event loop.
int main(int argc, char** argv) {
    // Also the class of the host's windows, which its desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral("idehost"));
    // Name and version have to be set before the next call, which may print them and exit.
    QCoreApplication::setApplicationVersion(QStringLiteral(LS_VERSION));
    AnswerHelpAndVersion(argc, argv);
    // Takes Qt's own options out of argc and argv, so ParseOptions must come after it.
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QPixmap::fromImage(HostIcon::Image(32)));
    QApplication::setDesktopFileName(QStringLiteral("lsidetools-idehost"));
    THostOptions options;
    if (!ParseOptions(app, options)) {
        return 2;
    }
    // These modes may run unattended. Messages go to stderr, which keeps stdout to the menu or the
    // source alone.
    if (options.PrintMenu || !options.Screenshot.isEmpty() || options.PrintSource) {
        // Nobody is there to click a box away.
        Application->SetExceptionDisplay([](const std::string& message) {
            std::fprintf(stderr, "%s\n", FromAnsi(message).toUtf8().constData());
        });
    }

    TIdeHost host(options);
    host.Start();
    // The modes are tried in a fixed order and the first one ends the run: with --print-menu or
    // --screenshot, a wizard named by --new is not run.
    if (options.PrintMenu) {
        std::fputs(host.MenuText().toUtf8().constData(), stdout);
        return 0;
    }
    if (!options.Screenshot.isEmpty()) {
        return host.SaveScreenshot(options.Screenshot) ? 0 : 1;
    }
    if (!options.PrintSource) {
        // The wizard's dialog comes up over the IDE, as when it is picked.
        host.Window().show();
    }
    if (!options.NewWizard.empty() && !host.RunWizard(options.NewWizard)) {
        std::fprintf(stderr, "idehost: no repository wizard has the ID string %s\n",
                     FromAnsi(options.NewWizard).toUtf8().constData());
        return 1;
    }
    if (options.PrintSource) {
        // Null when nothing has created a module, as when --print-source comes without --new and
        // the start made none.
        const IPtr<THostProject>& project = host.Modules().LastCreated();
        if (!project) {
            std::fputs("idehost: no module was created\n", stderr);
            return 1;
        }
        const std::string source = project->Source();
        // Written by length, without an added newline, so the output is the source byte for byte.
        std::fwrite(source.data(), 1, source.size(), stdout);
        return 0;
    }
    // Windows come and go while experts run, and closing the last visible one must not end the
    // program. Only the main window's Closed signal quits.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&host.Window(), &TMainWindow::Closed, &app, &QApplication::quit);
    const int result = QApplication::exec();
    // Runs after the event loop has ended but while the QApplication still exists. The host is
    // declared after it and so is destroyed before it, too.
    host.Shutdown();
    return result;
}
