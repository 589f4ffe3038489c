/*
 * Turns the installer's arguments into a TSetUpCommand and carries it out without the window.
 * Parse checks the options and resolves --ide to a list of IDEs; Run narrows that list to those
 * found in the registry, applies the change, passes the report to its callback and returns the
 * exit code. Reports are ANSI text with CR LF, which WriteToStandardError converts to UTF-8 with
 * plain line feeds.
 */
#include "setup/SetUpCommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

#include "platform/vcl/Forms.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"
#include "platform/winapi/HiveFile.h"
#include "platform/winapi/Registry.h"
#include "setup/ExpertsRegistration.h"

namespace SetUpCommandLine {

namespace {

constexpr const char* kAllIdes = "all";

std::vector<const TIdeRelease*> IdesOf(const std::string& option) {
    if (option == kAllIdes) {
        std::vector<const TIdeRelease*> all;
        for (const TIdeRelease& ide : KnownIdes) {
            // These pointers stay valid for the whole run, as KnownIdes is a constant with static
            // storage.
            all.push_back(&ide);
        }
        return all;
    }
    if (const TIdeVersionInfo* version = IdeVersions::FromOption(option)) {
        return {&version->Release};
    }
    // An empty list marks an unknown option; Parse turns it into a refusal.
    return {};
}

// Action keeps its default, so a refusal differs from the result without options only by Error,
// which has to be looked at first.
TSetUpCommand Refused(std::string error) {
    TSetUpCommand command;
    command.Error = std::move(error);
    return command;
}

}  // namespace

TSetUpCommand Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption install(QStringLiteral("install"));
    const QCommandLineOption uninstall(QStringLiteral("uninstall"));
    const QCommandLineOption ide(QStringLiteral("ide"), QString(), QStringLiteral("version"),
                                 QString::fromLatin1(kAllIdes));
    const QCommandLineOption quiet(QStringLiteral("quiet"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({help, install, uninstall, ide, quiet, version});
    // A bad option only makes parse() return false, where process() would show the error and end
    // the program. The first list item is taken for the program name.
    if (!parser.parse(arguments)) {
        return Refused(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Refused("Unexpected argument: " +
                       parser.positionalArguments().first().toStdString());
    }
    // Comes before the checks on combinations, so --help with both --install and --uninstall still
    // gives help; help also wins over --version.
    if (parser.isSet(help) || parser.isSet(version)) {
        TSetUpCommand command;
        command.Action =
            parser.isSet(help) ? TSetUpCommand::TAction::Help : TSetUpCommand::TAction::Version;
        return command;
    }
    if (parser.isSet(install) && parser.isSet(uninstall)) {
        return Refused("--install and --uninstall exclude each other");
    }
    if (!parser.isSet(install) && !parser.isSet(uninstall)) {
        // isSet() is false for an option that merely has a default, so the built-in "all" does not
        // trigger this refusal.
        if (parser.isSet(ide) || parser.isSet(quiet)) {
            return Refused("--ide and --quiet go with --install or --uninstall");
        }
        return {};
    }
    TSetUpCommand command;
    command.Action =
        parser.isSet(install) ? TSetUpCommand::TAction::Install : TSetUpCommand::TAction::Uninstall;
    // Without --ide the value is the default "all", so Ides then holds all three known IDEs,
    // whether installed or not.
    command.Ides = IdesOf(parser.value(ide).toStdString());
    if (command.Ides.empty()) {
        return Refused("--ide takes 7, 2007 or all");
    }
    command.Quiet = parser.isSet(quiet);
    return command;
}

std::string Usage(const std::string& libraryFolder) {
    return "Usage: SetUpLsTools [--install | --uninstall] [--ide 7|2007|all] [--quiet]\n"
           "\n"
           "Registers the LsIDETools add-in with the Delphi IDEs of the current user, or\n"
           "removes it again. Without options it shows the installer's window.\n"
           "\n"
           "  --install      write each IDE's \"Experts\" value with the path of its library\n"
           "  --uninstall    delete those values\n"
           "  --ide VERSION  7 (Delphi 7), 2007 (Delphi 2007) or all (the default): the IDEs\n"
           "                 to work on; of all, those found in the registry\n"
           "  --quiet        write the messages to standard error instead of showing boxes\n"
           "  -h, --help     show this text\n"
           "  --version      show the program's version\n"
           "\n"
           "An IDE is found when its version key is in the registry (idehost --ide 7 or\n"
           "--ide 2007 leaves it at its first start). A library that is missing is named\n"
           "and its IDE left alone.\n"
           "\n"
           "Libraries: " +
           CodePage::AnsiToUtf8(libraryFolder) + "\nRegistry:  " + HiveFile::DefaultPath() +
           "\n"
           "\n"
           "Exit codes:\n"
           "  0  done\n"
           "  1  nothing to do: no IDE named is found, or the add-in is already registered\n"
           "     with (removed from) each one\n"
           "  2  failed: a library is missing, the registry could not be read or written,\n"
           "     or the options are wrong\n";
}

int Run(const TSetUpCommand& command, const std::string& libraryFolder, const Report& report) {
    const bool registering = command.Action == TSetUpCommand::TAction::Install;
    TRegistry registry;
    TExpertsRegistration registration(registry, libraryFolder);
    try {
        std::vector<const TIdeRelease*> found;
        // Collects every IDE asked for, because the report for an empty search names them all.
        std::string named;
        for (const TIdeRelease* ide : command.Ides) {
            named += std::string(ide->Name) + "\r\n";
            if (registration.IsFound(*ide)) {
                found.push_back(ide);
            }
        }
        if (found.empty()) {
            report("未检测到\r\n" + named, false);
            return kNothingToDo;
        }
        // skipDone is true here, so with the libraries in place a second identical run changes
        // nothing and returns kNothingToDo.
        const TRegistrationOutcome outcome = registration.Apply(found, registering, true);
        report(outcome.Text(), !outcome.Missing.empty());
        // One missing library makes the whole run count as failed, even if other IDEs were
        // changed; those changes stay.
        if (!outcome.Missing.empty()) {
            return kFailed;
        }
        return outcome.Changed.empty() ? kNothingToDo : kDone;
    } catch (...) {
        Application->HandleException();
        return kFailed;
    }
}

void WriteToStandardError(const std::string& text) {
    std::string lines = FromAnsi(text).toStdString();
    // Erasing the CR leaves cr on its LF, where the next search starts: "a\r\nb" becomes "a\nb".
    for (auto cr = lines.find("\r\n"); cr != std::string::npos; cr = lines.find("\r\n", cr)) {
        lines.erase(cr, 1);
    }
    // Empty text also gets a line feed, so the output always ends its line.
    if (!lines.ends_with('\n')) {
        lines += '\n';
    }
    std::fputs(lines.c_str(), stderr);
}

}  // namespace SetUpCommandLine
