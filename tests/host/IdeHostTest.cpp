/*
 * Runs the IDE host with real expert libraries and checks what it loads, shows, reports and frees.
 * Experts reach the host either through a value under the version's registry key or through the
 * options, and Start loads them; Shutdown must take away their menus, windows and wizards before
 * their libraries are unloaded. The parameterised tests run the host inside the test process for
 * each IDE version, with errors recorded instead of shown. Others use the loader alone, or run the
 * idehost program as a process and compare its output and exit code.
 */
#include "host/IdeHost.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/Registry.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"
#include "tests/host/TestWizard.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <ostream>

// Test output names the version; found by argument-dependent lookup, so
// outside the unnamed namespace.
static void PrintTo(const TIdeVersionInfo& build, std::ostream* os) {
    *os << build.Release.Name;
}

namespace {

// This folder holds both the idehost program and the add-in libraries.
const std::string kBin = LS_BIN_DIR;

// One build of the add-in, and the IDE version it is for.
using Build = TIdeVersionInfo;

// The library of a build, beside the host.
std::string LibraryPath(const Build& build) {
    return kBin + "/" + build.Release.LibraryFile();
}

class IdeHostTest : public testing::TestWithParam<Build> {
protected:
    // A failed ASSERT here leaves only this helper; the test that called it goes on, with the
    // failure recorded.
    static void Register(const std::string& key, const std::string& name, const std::string& path) {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(key, true));
        registry.WriteString(name, path);
    }
    static THostOptions Options(IdeVersion version) {
        THostOptions options;
        options.Version = version;
        return options;
    }

    // As members, the hive and the recorder outlive the host that a test makes as a local, so they
    // still serve while that host is destroyed.
    TempHive Hive;
    MessageBoxRecorder Recorder;
};

TEST_P(IdeHostTest, ARegisteredExpertIsLoadedAndItsMenuGoesAtShutdown) {
    const Build& build = GetParam();
    Register(build.Release.ExpertsKey(), "LsIDETools", LibraryPath(build));
    TIdeHost host(Options(build.Version));
    // Taken before Start, while no expert is loaded. The menu may only grow at its end after that,
    // and must be exactly this text again after Shutdown.
    const QString hostMenu = host.MenuText();
    host.Start();
    EXPECT_TRUE(Recorder.Errors.empty()) << Recorder.Errors.front();
    EXPECT_EQ(host.Experts().Count(), 1);
    EXPECT_TRUE(host.MenuText().startsWith(hostMenu));
    EXPECT_TRUE(host.MenuText().contains(QStringLiteral("青岚工具\n  加密工具\n")));
    // Comparing two truth values checks both directions: the entry must be there in D2007 and must
    // be absent in D7.
    EXPECT_EQ(host.MenuText().contains(QStringLiteral("D2007 ActiveX Control向导")),
              build.Version == IdeVersion::D2007);
    host.Shutdown();
    EXPECT_EQ(host.MenuText(), hostMenu);
    EXPECT_EQ(host.Experts().Count(), 0);
}

// An installer that removes the add-in while the host starts can leave the
// value empty for a moment; a hand-edited hive can hold one for good.
TEST_P(IdeHostTest, AnEmptyExpertsValueIsPassedOverWithOneMessageNamingIt) {
    const Build& build = GetParam();
    Register(build.Release.ExpertsKey(), "Removed", "");
    // A good library stands beside the empty value to show that one bad value does not stop the
    // rest: one expert loads and one error is recorded.
    Register(build.Release.ExpertsKey(), "LsIDETools", LibraryPath(build));
    TIdeHost host(Options(build.Version));
    host.Start();
    EXPECT_EQ(host.Experts().Count(), 1);
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("'Removed'"), std::string::npos) << Recorder.Errors[0];
    // The loader's own message for an empty path starts with these words, as ExpertLoaderTest
    // shows, so their absence tells that this message is a different one.
    EXPECT_EQ(Recorder.Errors[0].find("Can't load package"), std::string::npos);
}

TEST_P(IdeHostTest, ShutdownClosesTheExpertsWindowsBeforeUnloadingThem) {
    const Build& build = GetParam();
    THostOptions options = Options(build.Version);
    options.Experts = {LibraryPath(build)};
    TIdeHost host(options);
    host.Start();
    QSignalSpy closed(&host.Window(), &TMainWindow::Closed);
    const TMenuItem& bar = *host.Window().MainMenu()->Items();
    // The add-in's menu comes last on the bar, and clicking its first entry opens a tool window.
    bar.Items(bar.Count() - 1)->Items(0)->Click();
    // QPointer turns null when its widget is deleted, so the check after Shutdown can tell a
    // destroyed window from a hidden one without touching freed memory.
    QPointer<QWidget> toolWindow;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget != &host.Window()) {
            toolWindow = widget;
        }
    }
    ASSERT_TRUE(toolWindow);
    // Closing the main window announces itself once through Closed; the unloading is a separate
    // step that the test then asks for with Shutdown.
    host.Window().close();
    EXPECT_EQ(closed.count(), 1);
    host.Shutdown();
    EXPECT_FALSE(toolWindow);
    EXPECT_EQ(host.Experts().Count(), 0);
}

// The last menu's entry with this caption.
TMenuItem* AddinEntry(TIdeHost& host, const QString& caption) {
    // Relies on the add-in's menu being the last one. With no expert loaded, the last menu is the
    // host's own Help, and the search goes through that instead.
    const TMenuItem& bar = *host.Window().MainMenu()->Items();
    TMenuItem* menu = bar.Items(bar.Count() - 1);
    for (int i = 0; i < menu->Count(); ++i) {
        // Captions are ANSI strings, so they are converted before being compared with the Unicode
        // text.
        if (FromAnsi(menu->Items(i)->Caption()) == caption) {
            return menu->Items(i);
        }
    }
    // A caller must check for null before it clicks the entry.
    return nullptr;
}

int TranslatorWindows() {
    int count = 0;
    // Qt lists hidden top-level windows here too, so a count of zero means the windows are
    // destroyed and not just out of sight.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        count += widget->windowTitle() == QStringLiteral("岚山Google翻译器") ? 1 : 0;
    }
    return count;
}

// Every other round the probes are held under way; in the others their
// notifications wait for the main thread, which is busy shutting down.
TEST_P(IdeHostTest, UnloadingWithTranslatorWindowsOpenAndTheirProbesUnderWayIsClean) {
    // Keeps a proxy set in the environment from taking the requests meant for the local address.
    ScopedEnv noProxy("no_proxy", "127.0.0.1");
    ProbeServer server;
    ScopedEnv address("LS_PROBE_ADDRESS", server.Url().c_str());
    THostOptions options = Options(GetParam().Version);
    options.Experts = {LibraryPath(GetParam())};
    // Trouble with threads may show only now and then, so the round is repeated: 50 times with the
    // probes held and 50 times without.
    constexpr int kRounds = 100;
    constexpr int kWindows = 3;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const bool held = round % 2 == 0;
        if (held) {
            server.Hold();
        }
        // The server outlives the rounds and its count keeps growing, so each round waits for
        // three more than it found. If each window sent one request, the third round would start
        // at 6 and wait for 9.
        const std::size_t before = server.RequestCount();
        TIdeHost host(options);
        host.Start();
        TMenuItem* entry = AddinEntry(host, QStringLiteral("Google翻译工具"));
        ASSERT_NE(entry, nullptr);
        for (int i = 0; i < kWindows; ++i) {
            entry->Click();
        }
        ASSERT_EQ(TranslatorWindows(), kWindows);
        // Shutdown must not begin before the probes have reached the server, or the round would
        // not test unloading with requests under way.
        ASSERT_TRUE(server.AwaitRequests(before + kWindows, std::chrono::milliseconds(10000)));
        host.Shutdown();
        // Comes after Shutdown on purpose: in a held round the requests stay unanswered for the
        // whole time the windows close and the library unloads.
        server.Release();
        EXPECT_EQ(host.Experts().Count(), 0);
        EXPECT_EQ(TranslatorWindows(), 0);
        // RTLD_NOLOAD loads nothing; it gives a handle only if the library is still in the
        // process. Such a handle counts as one more reference, which is why it is closed again
        // below.
        void* stillLoaded = dlopen(options.Experts[0].c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ(stillLoaded, nullptr);
        if (stillLoaded) {
            dlclose(stillLoaded);
        }
        // Delivers what is still queued for the main thread, so that a late event leading into the
        // unloaded library would show up in this round.
        QApplication::processEvents();
    }
    EXPECT_TRUE(Recorder.Errors.empty());
}

TEST_P(IdeHostTest, TheStartCreatesTheVersionKey) {
    const Build& build = GetParam();
    TIdeHost host(Options(build.Version));
    host.Start();
    TRegistry registry;
    EXPECT_TRUE(registry.KeyExists(build.Release.RegistryKey));
}

TEST_P(IdeHostTest, ALibraryOfTheOtherVersionFailsCleanly) {
    const Build& build = GetParam();
    const Build& other =
        IdeVersions::Of(build.Version == IdeVersion::D7 ? IdeVersion::D2007 : IdeVersion::D7);
    THostOptions options = Options(build.Version);
    options.Experts = {LibraryPath(other)};
    TIdeHost host(options);
    const QString hostMenu = host.MenuText();
    host.Start();
    EXPECT_EQ(host.Experts().Count(), 0);
    EXPECT_EQ(host.MenuText(), hostMenu);
    // Two messages come in a fixed order: the cause, which must stand at the very start of its
    // text, and then one that names the library file.
    ASSERT_EQ(Recorder.Errors.size(), 2u);
    EXPECT_EQ(Recorder.Errors[0].find("Interface not supported"), 0u);
    EXPECT_NE(Recorder.Errors[1].find(other.Release.LibraryFile()), std::string::npos);
}

// The screenshot of `host` shows the last menu of its bar open, and the
// menu has this caption.
void ExpectScreenshotWithLastMenuOpen(TIdeHost& host, const QString& file, const QString& caption) {
    // The popup is grabbed a second time on its own and must match the same area of the saved
    // picture pixel for pixel. This needs the menu to keep its size and position after
    // SaveScreenshot returns.
    ASSERT_TRUE(host.SaveScreenshot(file));
    const TMenuItem& bar = *host.Window().MainMenu()->Items();
    const QAction* last = bar.Items(bar.Count() - 1)->Action();
    ASSERT_EQ(last->text(), caption);
    // Both pictures get the same format, since images that differ in format do not compare equal.
    const QImage popup = last->menu()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The popup is a window of its own with a position on the screen, while the picture is
    // measured from the main window's corner.
    const QPoint at = host.Window().mapFromGlobal(last->menu()->pos());
    const QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.copy(QRect(at, popup.size())), popup);
}

TEST_P(IdeHostTest, TheScreenshotOpensTheLastMenuOfTheBar) {
    const Build& build = GetParam();
    const QString file = QString::fromStdString(Hive.Folder() + "/shot.png");
    {
        // The inner scope ends this host before the second one starts. With no expert, the last
        // menu is the host's own.
        TIdeHost host(Options(build.Version));
        host.Start();
        ExpectScreenshotWithLastMenuOpen(host, file, QStringLiteral("&Help"));
    }
    THostOptions options = Options(build.Version);
    options.Experts = {LibraryPath(build)};
    TIdeHost host(options);
    host.Start();
    ExpectScreenshotWithLastMenuOpen(host, file, QStringLiteral("青岚工具"));
}

TEST_P(IdeHostTest, ARegisteredWizardIsKeptUntilShutdown) {
    const Build& build = GetParam();
    TIdeHost host(Options(build.Version));
    host.Start();
    bool freed = false;
    auto* wizard = new TestWizard::TWizard(build.Version, {}, &freed);
    RegisterPackageWizard(wizard->AsWizard());
    ASSERT_FALSE(freed);
    // The host holds one reference: this one is the second.
    EXPECT_EQ(wizard->AddRef(), 2);
    // Gives back the test's reference, so that the host's is the last one and Shutdown's release
    // frees the wizard.
    wizard->Release();
    host.Shutdown();
    EXPECT_TRUE(freed);
    EXPECT_TRUE(host.Wizards().empty());
}

TEST_P(IdeHostTest, TheWizardsOfAnExpertThatDeclinesGoBeforeItsLibrary) {
    const Build& build = GetParam();
    THostOptions options = Options(build.Version);
    options.Experts = {LS_TEST_WIZARD_DECLINES};
    TIdeHost host(options);
    host.Start();
    EXPECT_EQ(host.Experts().Count(), 0);
    // A wizard's code lies in the library that registered it, so the host must let go of it while
    // that library is still loaded.
    EXPECT_TRUE(host.Wizards().empty());
    ASSERT_EQ(Recorder.Errors.size(), 1u);
    EXPECT_NE(Recorder.Errors[0].find("did not initialise the expert"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothIdes, IdeHostTest, testing::ValuesIn(IdeVersions::All),
                         [](const auto& info) { return std::string(info.param.Release.Name); });

TEST(ExpertLoaderTest, ExpertsThatFailAreReportedAndSkipped) {
    struct Case {
        const char* Path;
        const char* Reason;
    };
    // The first three paths fail at successive stages: opening the library, finding its entry
    // point, and running it.
    const Case cases[] = {
        {"/nonexistent/LsIDETools_7.so", "cannot open shared object file"},
        {LS_TEST_NO_ENTRY, "The entry point INITWIZARD0001 was not found."},
        {LS_TEST_DECLINES, "did not initialise the expert"},
        // dlopen would give the host program itself.
        {"", "No library is named."},
    };
    MessageBoxRecorder recorder;
    TExpertLoader loader(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // Cleared for each case, so that the single error counted below belongs to this path.
        recorder.Errors.clear();
        EXPECT_FALSE(loader.Load(c.Path));
        ASSERT_EQ(recorder.Errors.size(), 1u);
        // A position of 0 means the message begins with these words and the path; for the empty
        // path the words alone must match.
        EXPECT_EQ(recorder.Errors[0].find(std::string("Can't load package ") + c.Path), 0u);
        EXPECT_NE(recorder.Errors[0].find(c.Reason), std::string::npos);
    }
    EXPECT_EQ(loader.Count(), 0);
}

TEST(IdeHostProgramTest, PrintMenuShowsTheAddinMenuOfEachBuild) {
    TempHive hive;
    for (const Build& build : IdeVersions::All) {
        QProcess host;
        host.setProgram(QString::fromStdString(kBin + "/idehost"));
        host.setArguments({QStringLiteral("--ide"), QString::fromLatin1(build.Option),
                           QStringLiteral("--expert"), QString::fromStdString(LibraryPath(build)),
                           QStringLiteral("--print-menu")});
        host.start();
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 0);
        const QString menu = QString::fromUtf8(host.readAllStandardOutput());
        // Cuts off the host's own menus. If the caption is not found, indexOf gives -1 and mid
        // returns the whole text, so the comparison fails and shows everything that was printed.
        const QString addin = menu.mid(menu.indexOf(QStringLiteral("青岚工具")));
        QString expected = QStringLiteral("青岚工具\n  加密工具\n  -\n  外壳工具设置\n");
        // The extra D2007 entry stands between the settings and the translator, so the expected
        // text is built in menu order.
        if (build.Version == IdeVersion::D2007) {
            expected += QStringLiteral("  D2007 ActiveX Control向导\n");
        }
        expected += QStringLiteral("  Google翻译工具\n  翻译选中文本\tShift+Ctrl+T\n  -\n  关于\n");
        EXPECT_EQ(addin, expected);
    }
}

// The two output streams are kept apart, so that the printed source can be compared byte for byte
// without messages mixed in.
struct HostRun {
    int ExitCode;
    QByteArray Output;
    QByteArray Errors;
};

// Runs the host with the test wizards' library and these arguments.
HostRun RunHostWithTestWizards(const Build& build, const QStringList& arguments) {
    QProcess host;
    host.setProgram(QString::fromStdString(kBin + "/idehost"));
    host.setArguments(QStringList{QStringLiteral("--ide"), QString::fromLatin1(build.Option),
                                  QStringLiteral("--expert"),
                                  QStringLiteral(LS_TEST_WIZARD_EXPERT)} +
                      arguments);
    host.start();
    if (!host.waitForFinished(60000)) {
        // This records the failure but does not return, so the caller still gets a result from the
        // unfinished process.
        ADD_FAILURE() << "the host did not finish";
    }
    return {host.exitCode(), host.readAllStandardOutput(), host.readAllStandardError()};
}

TEST(IdeHostProgramTest, NewRunsAWizardAndPrintSourceGivesItsProjectsBytes) {
    TempHive hive;
    for (const Build& build : IdeVersions::All) {
        SCOPED_TRACE(build.Release.Name);
        const HostRun created =
            RunHostWithTestWizards(build, {QStringLiteral("--new"), QStringLiteral("Test.Creates"),
                                           QStringLiteral("--print-source")});
        EXPECT_EQ(created.ExitCode, 0) << created.Errors.constData();
        // Each run is a new process, so the project is named Project1 every time.
        EXPECT_EQ(created.Output.toStdString(), TestWizard::SourceFor("Project1"));

        // This wizard is found and run but creates no project, so --print-source has nothing to
        // print and the exit code is 1.
        const HostRun idle =
            RunHostWithTestWizards(build, {QStringLiteral("--new"), QStringLiteral("Test.Idle"),
                                           QStringLiteral("--print-source")});
        EXPECT_EQ(idle.ExitCode, 1);
        EXPECT_TRUE(idle.Output.isEmpty());
        EXPECT_TRUE(idle.Errors.contains("no module was created"));

        const HostRun unknown = RunHostWithTestWizards(
            build, {QStringLiteral("--new"), QStringLiteral("No.Such.Wizard"),
                    QStringLiteral("--print-source")});
        EXPECT_EQ(unknown.ExitCode, 1);
        EXPECT_TRUE(unknown.Errors.contains("No.Such.Wizard"));
    }
}

}  // namespace
