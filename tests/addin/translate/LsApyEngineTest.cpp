// The translator's own engine. With stand-ins for APY's launcher: the
// loopback socket it hands over, its readiness, its end with its group.
// With the real APY, where it is installed: the translator's library, loaded
// as the add-in loads it with nothing chosen, translates through an engine
// of its own on 127.0.0.1 that ends when the library is unloaded, and a
// killed host leaves none behind.

#include "addin/translate/LsApyEngine.h"

#include "LoadedTranslator.h"
#include "ProcessTable.h"
#include "addin/translate/ResultBox.h"
#include "platform/vcl/Memo.h"
#include "platform/winapi/AnsiQString.h"
#include "support/ApertiumServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"
#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Field;

constexpr std::chrono::milliseconds kStartBound = 60s;
constexpr std::chrono::milliseconds kEndBound = 10s;

// A stand-in for APY's launcher, a script in a folder of its own.
class FakeLauncher {
public:
    explicit FakeLauncher(const std::string& script) : FPath(FFolder.File("launcher")) {
        TemporaryFolder::Put(FPath, script);
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all);
    }
    const std::string& Path() const { return FPath; }

private:
    TemporaryFolder FFolder;
    std::string FPath;
};

// Starts a stand-in of a translation pipeline in its group, says that it
// serves as APY does, and waits.
const char* const ServingLauncher = R"(#!/usr/bin/python3
import os, signal, socket, subprocess
subprocess.Popen(['sleep', '600'])
socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM).sendto(
    b'READY=1', '\0' + os.environ['NOTIFY_SOCKET'][1:])
signal.pause()
)";

int PortOf(const std::string& address) {
    return std::stoi(address.substr(address.rfind(':') + 1));
}

TEST(ApyEngineTest, HandsItsLoopbackSocketToTheLauncherAndEndsTheLaunchersGroup) {
    const FakeLauncher launcher(ServingLauncher);
    TApyEngine engine(launcher.Path());
    ASSERT_TRUE(engine.WaitUntilReady(kStartBound));
    EXPECT_TRUE(engine.Ready());
    const std::vector<pid_t> started = ProcessTable::Children(::getpid(), launcher.Path());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_THAT(
        ProcessTable::ListenersOf(started[0]),
        ElementsAre(AllOf(Field(&ProcessTable::TListener::Address, "127.0.0.1"),
                          Field(&ProcessTable::TListener::Port, PortOf(engine.Address())))));
    const std::vector<pid_t> group = ProcessTable::GroupMembers(started[0]);
    EXPECT_EQ(group.size(), 2u);
    engine.Stop();
    EXPECT_FALSE(engine.Ready());
    EXPECT_TRUE(ProcessTable::AllEnd(group, kEndBound));
}

// A launcher that ends, or cannot start, never serves: the wait ends with
// it, not at its bound.
struct EndedCase {
    const char* Name;
    const char* Launcher;
};

void PrintTo(const EndedCase& c, std::ostream* os) {
    *os << c.Name;
}

class EndedLauncherTest : public testing::TestWithParam<EndedCase> {};

TEST_P(EndedLauncherTest, FailsTheWaitAtOnce) {
    TApyEngine engine(GetParam().Launcher);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine.WaitUntilReady(kStartBound));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kStartBound / 2);
}

INSTANTIATE_TEST_SUITE_P(Launchers, EndedLauncherTest,
                         testing::Values(EndedCase{"Failing", "/bin/false"},
                                         EndedCase{"Missing", "/nonexistent/launcher"}),
                         [](const testing::TestParamInfo<EndedCase>& info) {
                             return std::string(info.param.Name);
                         });

// A monitor closed while the engine starts stops waiting for it at once.
TEST(ApyEngineTest, AStopRequestEndsAWaitForAnEngineThatHasNotServed) {
    const FakeLauncher launcher("#!/bin/sh\nexec sleep 600\n");
    TApyEngine engine(launcher.Path());
    std::stop_source stop;
    bool ready = true;
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] { ready = engine.WaitUntilReady(kStartBound, stop.get_token()); });
    stop.request_stop();
    waiter.join();
    EXPECT_FALSE(ready);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kStartBound / 2);
}

// A program started with a pipe on its standard output.
class ChildProgram {
public:
    explicit ChildProgram(const char* program) {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        char* const arguments[] = {const_cast<char*>(program), nullptr};
        const int failed = posix_spawn(&FProcess, program, &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        FOutput = output[0];
        if (failed != 0) {
            FProcess = 0;
        }
    }
    ~ChildProgram() {
        Kill();
        ::close(FOutput);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    pid_t Process() const { return FProcess; }

    // Its first line of output, without the line break; what came when it
    // ended or `bound` passed first.
    std::string FirstLine(std::chrono::milliseconds bound) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + bound;
        pollfd output{FOutput, POLLIN, 0};
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            char buffer[256];
            ssize_t size = 0;
            if (left.count() <= 0 || ::poll(&output, 1, static_cast<int>(left.count())) <= 0 ||
                (size = ::read(FOutput, buffer, sizeof(buffer))) <= 0) {
                break;
            }
            line.append(buffer, static_cast<std::size_t>(size));
        }
        return line.substr(0, line.find('\n'));
    }

    void Kill() {
        if (FProcess > 0) {
            ::kill(FProcess, SIGKILL);
            ::waitpid(FProcess, nullptr, 0);
            FProcess = 0;
        }
    }

private:
    pid_t FProcess = 0;
    int FOutput = -1;
};

// Nothing chosen, in the environment or the registry: the translator's own
// engine serves.
class OwnEngineTest : public testing::Test {
protected:
    void SetUp() override {
        if (!ApertiumServer::Installed()) {
            GTEST_SKIP() << "apertium-apy and apertium-eng-spa are not installed";
        }
    }

    TempHive Hive;
    ScopedEnv Api{"LS_SERVICE_API", nullptr};
    ScopedEnv Address{"LS_SERVICE_ADDRESS", nullptr};
    ScopedEnv Probe{"LS_PROBE_ADDRESS", nullptr};
    // Loopback never goes through a proxy of the machine running the tests.
    ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};

    static std::vector<pid_t> OwnEngines() {
        return ProcessTable::Children(::getpid(), LsApyEngine::LauncherName);
    }
    // As a person closes it: the window frees itself.
    static void Close(QWidget& window) {
        window.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(OwnEngineTest, TheTranslatorTranslatesThroughItsOwnLoopbackEngineWhichEndsAtUnload) {
    LoadedTranslator translator;
    QWidget* window = translator.ShowWindow();
    ASSERT_NE(window, nullptr);
    auto* translate = window->findChild<QPushButton*>(QStringLiteral("Button1"));
    // A request now would hold the IDE until APY serves.
    EXPECT_EQ(LoadedTranslator::Panel(*window), FromAnsi("翻译引擎正在启动，请稍候"));
    EXPECT_FALSE(translate->isEnabled());
    ASSERT_TRUE(LoadedTranslator::WaitForPanel(*window, "翻译引擎已经就绪", kStartBound));
    EXPECT_TRUE(translate->isEnabled());

    const std::vector<pid_t> engines = OwnEngines();
    ASSERT_EQ(engines.size(), 1u);
    const std::vector<ProcessTable::TListener> listeners = ProcessTable::ListenersOf(engines[0]);
    EXPECT_THAT(listeners, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(listeners, testing::Each(Field(&ProcessTable::TListener::Address, "127.0.0.1")));

    auto* target = window->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
    for (int row = 0; row < target->count() && target->currentText() != FromAnsi("西班牙文");
         ++row) {
        QTest::keyClick(target, Qt::Key_Down);
    }
    auto* source = window->findChild<TMemo*>(QStringLiteral("Memo1"));
    source->setFocus();
    QTest::keyClicks(source, QStringLiteral("Hello"));
    QTest::mouseClick(translate, Qt::LeftButton);
    const TMemo* result = window->findChild<TMemo*>(QStringLiteral("Memo2"));
    EXPECT_TRUE(
        RunEventsUntil([&] { return result->WholeText() == QStringLiteral("Hola"); }, kStartBound));

    const std::vector<pid_t> group = ProcessTable::GroupMembers(engines[0]);
    Close(*window);
    EXPECT_TRUE(translator.WaitForWorkers(5s));
    ASSERT_TRUE(translator.Unload());
    EXPECT_THAT(OwnEngines(), testing::IsEmpty());
    EXPECT_TRUE(ProcessTable::AllEnd(group, kEndBound));
}

// Unloaded before APY serves, the library ends APY with its SIGTERM instead
// of waiting for it to start or for the kill that follows.
TEST_F(OwnEngineTest, AnUnloadWhileTheEngineStartsEndsItAtOnce) {
    LoadedTranslator translator;
    QWidget* window = translator.ShowWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(LoadedTranslator::Panel(*window), FromAnsi("翻译引擎正在启动，请稍候"));
    Close(*window);
    EXPECT_TRUE(translator.WaitForWorkers(5s));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(translator.Unload());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_THAT(OwnEngines(), testing::IsEmpty());
}

// APY ended by something else than the translator (a crash, the OOM killer,
// the user): the next window starts a new engine, without an IDE restart.
TEST_F(OwnEngineTest, AWindowOpenedAfterTheEngineDiedStartsANewOne) {
    LoadedTranslator translator;
    QWidget* first = translator.ShowWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(LoadedTranslator::WaitForPanel(*first, "翻译引擎已经就绪", kStartBound));
    const std::vector<pid_t> died = OwnEngines();
    ASSERT_EQ(died.size(), 1u);
    ::kill(-died[0], SIGKILL);
    ASSERT_TRUE(ProcessTable::AllEnd(died, kEndBound));
    Close(*first);

    QWidget* second = translator.ShowWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(LoadedTranslator::WaitForPanel(*second, "翻译引擎已经就绪", kStartBound));
    const std::vector<pid_t> serving = OwnEngines();
    ASSERT_EQ(serving.size(), 1u);
    EXPECT_NE(serving[0], died[0]);
    Close(*second);
    EXPECT_TRUE(translator.WaitForWorkers(5s));
}

TEST_F(OwnEngineTest, AKilledHostLeavesNoEngineBehind) {
    ChildProgram host(LS_TRANSLATOR_HOST);
    ASSERT_GT(host.Process(), 0);
    ASSERT_EQ(host.FirstLine(kStartBound), "serving");
    const std::vector<pid_t> engines =
        ProcessTable::Children(host.Process(), LsApyEngine::LauncherName);
    ASSERT_EQ(engines.size(), 1u);
    const std::vector<ProcessTable::TListener> listeners = ProcessTable::ListenersOf(engines[0]);
    ASSERT_EQ(listeners.size(), 1u);
    // A translation starts the pair's pipeline in the engine's group.
    httplib::Client client(listeners[0].Address, listeners[0].Port);
    client.set_read_timeout(kStartBound);
    const httplib::Result answer = client.Post("/translate", "q=Hello&langpair=eng%7Cspa",
                                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_THAT(answer->body, testing::HasSubstr("Hola"));
    const std::vector<pid_t> group = ProcessTable::GroupMembers(engines[0]);
    EXPECT_GT(group.size(), 1u);

    host.Kill();
    EXPECT_TRUE(ProcessTable::AllEnd(group, kEndBound));
}

}  // namespace
