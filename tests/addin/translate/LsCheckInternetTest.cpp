// The connectivity monitor against loopback servers: its events, the write
// rules of its properties, pause and resume, and its end.

#include "addin/translate/LsCheckInternet.h"
#include "support/EventWait.h"
#include "support/LoopbackPort.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"
#include "support/TempHive.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Longer than the default interval of 5000 ms, so a wait can outlast one full pause between
// probes.
constexpr milliseconds kBound(8000);

struct StatusEvent {
    bool First;  // OnConnectionStatus, else OnConnectionStatusChanged
    bool Connected;
    TObject* Sender;
    Clock::time_point At;
};

class CheckInternetTest : public testing::Test {
protected:
    // The monitor goes first, since its worker ends only with it. The servers are locals of the
    // test bodies and are already gone here.
    ~CheckInternetTest() override {
        Monitor.reset();
        EXPECT_TRUE(LsCheckInternet::WaitForWorkers(milliseconds(5000)));
    }

    // The variable is set only for the scope of this call, so the monitor has to take its address
    // while it is constructed. The handlers can be set afterwards without missing a result,
    // because notifications run from the main thread's events and none run in here.
    void Open(const std::string& url) {
        ScopedEnv address("LS_PROBE_ADDRESS", url.c_str());
        Monitor = std::make_unique<TLsCheckInternetConnect>(nullptr);
        Monitor->OnConnectionStatus = [this](TObject* sender, bool connected) {
            Events.push_back({true, connected, sender, Clock::now()});
        };
        Monitor->OnConnectionStatusChanged = [this](TObject* sender, bool connected) {
            Events.push_back({false, connected, sender, Clock::now()});
        };
    }
    // Runs events while it waits, as the handlers need. It ends at `count` or more, so a test that
    // allows no further event checks the exact size itself.
    bool WaitForEvents(std::size_t count, milliseconds bound = kBound) {
        return RunEventsUntil([&] { return Events.size() >= count; }, bound);
    }

    // Loopback never goes through a proxy of the machine running the tests.
    ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
    // No choice of the user's reaches the monitor.
    TempHive Hive;
    std::vector<StatusEvent> Events;
    // Declared after Events and so destroyed before it: the handlers write to Events.
    std::unique_ptr<TLsCheckInternetConnect> Monitor;
};

TEST_F(CheckInternetTest, TheFirstResultComesAtOnceAndEqualResultsFireNothing) {
    ProbeServer server;
    const auto start = Clock::now();
    Open(server.Url());
    EXPECT_TRUE(Monitor->Enabled());
    EXPECT_EQ(Monitor->Url(), server.Url());
    EXPECT_EQ(Monitor->Interval(), 5000);
    EXPECT_EQ(Monitor->TimeOut(), 500u);
    ASSERT_TRUE(WaitForEvents(1));
    // Half the default interval: a monitor that waited 5000 ms before its first probe would fail
    // here.
    EXPECT_LT(Events[0].At - start, milliseconds(2500));
    EXPECT_TRUE(Events[0].First);
    EXPECT_TRUE(Events[0].Connected);
    EXPECT_NE(Events[0].Sender, nullptr);
    // At 5000 ms the three pauses before the fourth probe would take 15 seconds, more than kBound.
    Monitor->SetInterval(1000);
    // The fourth probe starts once the third notification has run.
    ASSERT_TRUE(server.WaitForRequests(4, kBound));
    EXPECT_EQ(Events.size(), 1u);
}

TEST_F(CheckInternetTest, EveryChangeAndOnlyAChangeFiresTheChangedEvent) {
    // Optional, so that the port can be given up in mid-test and taken over by a real server.
    std::optional<LoopbackPort> refusing(std::in_place, LoopbackPort::Refusing);
    const int port = refusing->Port();
    Open(refusing->Address() + "/");
    Monitor->SetInterval(1000);
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_TRUE(Events[0].First);
    EXPECT_FALSE(Events[0].Connected);
    refusing.reset();
    {
        ProbeServer online(port);
        ASSERT_TRUE(WaitForEvents(2));
        EXPECT_FALSE(Events[1].First);
        EXPECT_TRUE(Events[1].Connected);
        EXPECT_EQ(Events[1].Sender, Events[0].Sender);
        // Several probes succeed in a row; the total of three events at the end shows that the
        // repeats fired nothing.
        ASSERT_TRUE(online.WaitForRequests(3, kBound));
    }
    // The server ended with its block, so the next probe fails and the state changes back.
    ASSERT_TRUE(WaitForEvents(3));
    EXPECT_FALSE(Events[2].First);
    EXPECT_FALSE(Events[2].Connected);
    EXPECT_EQ(Events.size(), 3u);
}

TEST_F(CheckInternetTest, AnIntervalBelowOneSecondIsIgnoredAndANewOneCountsForTheWaitUnderWay) {
    ProbeServer server;
    Open(server.Url());
    for (const int ignored : {999, 0, -1000}) {
        Monitor->SetInterval(ignored);
        EXPECT_EQ(Monitor->Interval(), 5000);
    }
    ASSERT_TRUE(WaitForEvents(1));
    // The worker is already in its pause of 5000 ms. The next request must come 1000 to 4000 ms
    // after the first event, which it would miss if the old pause ran to its end.
    Monitor->SetInterval(1000);
    EXPECT_EQ(Monitor->Interval(), 1000);
    ASSERT_TRUE(server.WaitForRequests(2, kBound));
    const auto waited = Clock::now() - Events[0].At;
    EXPECT_GE(waited, milliseconds(1000));
    EXPECT_LT(waited, milliseconds(4000));
}

TEST_F(CheckInternetTest, AUrlInOtherLetterCaseIsANewAddressForTheNextProbe) {
    ProbeServer server;
    Open(server.Url("/probe"));
    ASSERT_TRUE(WaitForEvents(1));
    Monitor->SetUrl(server.Url("/PROBE"));
    EXPECT_EQ(Monitor->Url(), server.Url("/PROBE"));
    // Shortens the pause under way, so that the probe of the new address comes soon.
    Monitor->SetInterval(1000);
    ASSERT_TRUE(server.WaitForRequests(2, kBound));
    const std::vector<RecordedRequest> requests = server.Requests();
    EXPECT_EQ(requests[0].Path, "/probe");
    EXPECT_EQ(requests[1].Path, "/PROBE");
}

TEST_F(CheckInternetTest, ARedirectAndAnErrorStatusCountAsConnected) {
    struct Case {
        int Status;
        const char* Location;
    };
    for (const Case& c :
         {Case{302, "http://127.0.0.1:1/"}, Case{301, "/moved"}, Case{404, ""}, Case{500, ""}}) {
        SCOPED_TRACE(c.Status);
        ProbeServer server;
        server.Answer(c.Status, c.Location);
        // Events of the case before would otherwise satisfy the wait below at once.
        Events.clear();
        Open(server.Url());
        ASSERT_TRUE(WaitForEvents(1));
        EXPECT_TRUE(Events[0].Connected);
        // One request means the redirect was not followed: /moved would have reached this same
        // server as a second one.
        EXPECT_EQ(server.RequestCount(), 1u);
        // Ends the monitor before its server leaves the scope.
        Monitor.reset();
    }
}

TEST_F(CheckInternetTest, APausedMonitorProbesNotUntilResumed) {
    ProbeServer server;
    Open(server.Url());
    Monitor->SetInterval(1000);
    Monitor->SetEnabled(false);
    EXPECT_FALSE(Monitor->Enabled());
    // A first probe may have begun before the pause; none follows it.
    EXPECT_FALSE(server.WaitForRequests(2, milliseconds(2500)));
    // Zero or one, depending on whether the first probe got out before the pause, so the wait
    // after resuming counts from here.
    const std::size_t probed = server.RequestCount();
    Monitor->SetEnabled(true);
    EXPECT_TRUE(Monitor->Enabled());
    ASSERT_TRUE(server.WaitForRequests(probed + 1, kBound));
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_TRUE(Events[0].First);
}

TEST_F(CheckInternetTest, DestroyedDuringAProbeItFiresNothingAndItsWorkerEndsAtOnce) {
    ProbeServer server;
    // With the answer held back, the monitor is destroyed while its probe is certainly under way.
    server.Hold();
    Open(server.Url());
    ASSERT_TRUE(server.WaitForRequests(1, kBound));
    Monitor.reset();
    // The answer is still held here, so the worker has to give up the probe, not finish it.
    EXPECT_TRUE(LsCheckInternet::WaitForWorkers(milliseconds(1000)));
    server.Release();
    // Gives a notification left in the queue its chance to run, so that the empty list proves
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Events.empty());
}

// The main thread runs no event between the answer and the destruction, as
// while a window is being destroyed: the worker waits for its notification
// to run, or is still reading the answer.
TEST_F(CheckInternetTest, DestroyedWithItsNotificationWaitingItsWorkerStillEnds) {
    ProbeServer server;
    Open(server.Url());
    // This wait must run no events, or the notification could be delivered before the monitor is
    // destroyed.
    ASSERT_TRUE(server.AwaitRequests(1, kBound));
    Monitor.reset();
    EXPECT_TRUE(LsCheckInternet::WaitForWorkers(milliseconds(1000)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Events.empty());
}

TEST_F(CheckInternetTest, APausedMonitorEndsItsWorkerWhenDestroyed) {
    ProbeServer server;
    Open(server.Url());
    ASSERT_TRUE(WaitForEvents(1));
    Monitor->SetEnabled(false);
    Monitor.reset();
    // The worker has to end from its pause, without being resumed first.
    EXPECT_TRUE(LsCheckInternet::WaitForWorkers(milliseconds(1000)));
}

TEST_F(CheckInternetTest, AServerThatNeverAnswersGivesFalseAfterTheTimeOutAndTheAnswerLimit) {
    const LoopbackPort silent(LoopbackPort::Silent);
    const auto start = Clock::now();
    Open(silent.Address() + "/");
    // The result may take up to 9000 ms, so kBound would be too short.
    ASSERT_TRUE(WaitForEvents(1, milliseconds(15000)));
    EXPECT_FALSE(Events[0].Connected);
    const auto took = Events[0].At - start;
    // The default TimeOut of 500 ms plus 5000 ms for the answer.
    EXPECT_GE(took, milliseconds(5500));
    EXPECT_LT(took, milliseconds(9000));
}

}  // namespace
