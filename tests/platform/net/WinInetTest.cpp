// The internet functions against loopback servers the tests start.

#include "platform/net/WinInet.h"
#include "support/LoopbackPort.h"
#include "support/ProbeServer.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The redirect tests hinge on INTERNET_FLAG_NO_AUTO_REDIRECT: with it a 302 is itself the answer.
constexpr DWORD kProbeFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                              INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_AUTO_REDIRECT;

// Owns one session handle for a test and sets both timeouts, in milliseconds, before any request
// can be made. It can't be copied, as two owners would close the same handle.
struct Session {
    explicit Session(DWORD access = INTERNET_OPEN_TYPE_PRECONFIG, DWORD connectTimeout = 2000,
                     DWORD receiveTimeout = 2000)
        : Handle(InternetOpenA("XNetDetect v2.1", access, nullptr, nullptr, 0)) {
        InternetSetOptionA(Handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout,
                           sizeof connectTimeout);
        InternetSetOptionA(Handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout,
                           sizeof receiveTimeout);
    }
    // After a test has closed Handle itself this second close merely returns FALSE.
    ~Session() { InternetCloseHandle(Handle); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The URL handle is not kept: closing the session closes it too, as
    // AClosedHandleOnlyMakesLaterCallsFail shows.
    bool Opens(const std::string& url, DWORD flags = kProbeFlags) const {
        return InternetOpenUrlA(Handle, url.c_str(), nullptr, 0, flags, 0) != nullptr;
    }

    HINTERNET Handle;
};

class WinInetTest : public testing::Test {
protected:
    // Loopback never goes through a proxy of the machine running the tests.
    ScopedEnv NoProxy{"no_proxy", "127.0.0.1"};
    // Made anew for each test, so request counts start from zero.
    ProbeServer Server;
};

TEST_F(WinInetTest, AnyAnswerCountsAndRedirectsAreNotFollowed) {
    struct Case {
        int Status;
        const char* Location;
    };
    const Case cases[] = {{200, ""}, {204, ""}, {301, "/elsewhere"}, {302, "/elsewhere"}, {304, ""},
                          {404, ""}, {500, ""}, {503, ""},           {307, "/elsewhere"}};
    // A server for each case keeps the count at one. "/elsewhere" leads back to the same server,
    // so a followed redirect would show up as a second request.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        ProbeServer server;
        server.Answer(c.Status, c.Location);
        EXPECT_TRUE(Session().Opens(server.Url()));
        EXPECT_EQ(server.RequestCount(), 1u);
    }
}

// Passing only INTERNET_FLAG_RELOAD replaces the default flags and so leaves out the one that
// stops redirects. The target is a second server, whose count proves that the new location was
// really fetched.
TEST_F(WinInetTest, WithoutNoAutoRedirectARedirectIsFollowed) {
    ProbeServer target;
    Server.Answer(302, target.Url("/target"));
    EXPECT_TRUE(Session().Opens(Server.Url(), INTERNET_FLAG_RELOAD));
    ASSERT_EQ(target.RequestCount(), 1u);
    EXPECT_EQ(target.Requests()[0].Path, "/target");
}

TEST_F(WinInetTest, TheRequestAsksForAFreshCopyUnderTheAgentsName) {
    ASSERT_TRUE(Session().Opens(Server.Url("/page")));
    const RecordedRequest request = Server.Requests().at(0);
    EXPECT_EQ(request.Path, "/page");
    EXPECT_EQ(request.Headers.find("User-Agent")->second, "XNetDetect v2.1");
    EXPECT_EQ(request.Headers.find("Cache-Control")->second, "no-cache");
    EXPECT_EQ(request.Headers.find("Pragma")->second, "no-cache");
}

// Stands outside the fixture because it needs a server that sends headers and then stalls; hence
// its own no_proxy. The content provider blocks on the condition variable until the test sets
// released.
TEST(WinInetBodyTest, ItReturnsOnceTheHeadersAreInAndReadsNoBody) {
    ScopedEnv noProxy("no_proxy", "127.0.0.1");
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    httplib::Server server;
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [&](std::size_t, httplib::DataSink&) {
            std::unique_lock held(lock);
            changed.wait(held, [&] { return released; });
            return false;
        });
    });
    // Binding comes before the thread starts, so the port is known when the URL is built.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    // The body never ends before the answer is released: only an answer
    // taken at its headers is in before the receive timeout.
    EXPECT_TRUE(Session().Opens("http://127.0.0.1:" + std::to_string(port) + "/"));
    {
        // The provider must be let go before stop() and join(); otherwise its thread would wait
        // for ever and the test with it.
        std::lock_guard held(lock);
        released = true;
        changed.notify_all();
    }
    server.stop();
    listening.join();
}

TEST_F(WinInetTest, NoAnswerFailsWithinTheTimeouts) {
    const LoopbackPort refusing(LoopbackPort::Refusing);
    EXPECT_FALSE(Session().Opens(refusing.Address() + "/"));

    // With 200 ms to connect and 300 ms to receive, failure is due after about 500 ms. The lower
    // bound of 450 is more than either timeout alone, so giving up after just one of them fails
    // the test.
    const LoopbackPort silent(LoopbackPort::Silent);
    const auto start = Clock::now();
    EXPECT_FALSE(Session(INTERNET_OPEN_TYPE_PRECONFIG, 200, 300).Opens(silent.Address() + "/"));
    const auto took = Clock::now() - start;
    EXPECT_GE(took, milliseconds(450));
    EXPECT_LT(took, milliseconds(3000));
}

TEST_F(WinInetTest, ClosingTheSessionFromAnotherThreadAbortsTheRequestAtOnce) {
    Server.Hold();
    // The receive timeout is 30 seconds, so an end within 500 ms can come only from the close.
    Session session(INTERNET_OPEN_TYPE_PRECONFIG, 2000, 30000);
    // Starts as true so that the final false must have been written by the thread; it is read only
    // after join().
    bool opened = true;
    std::thread probe([&] { opened = session.Opens(Server.Url()); });
    // Closing before the request has reached the server would test a call on a dead handle instead
    // of an abort.
    ASSERT_TRUE(Server.WaitForRequests(1, milliseconds(5000)));
    const auto start = Clock::now();
    EXPECT_EQ(InternetCloseHandle(session.Handle), TRUE);
    probe.join();
    EXPECT_LT(Clock::now() - start, milliseconds(500));
    EXPECT_FALSE(opened);
    EXPECT_EQ(InternetCloseHandle(session.Handle), FALSE);
}

TEST_F(WinInetTest, AClosedHandleOnlyMakesLaterCallsFail) {
    HINTERNET session = InternetOpenA("agent", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(session, nullptr);
    const DWORD timeout = 1000;
    // A size of 2 is refused because the option's value is a four-byte DWORD; the next call is
    // refused for its unknown option number. Neither spoils the session, which still opens a URL
    // afterwards.
    EXPECT_EQ(InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, 2), FALSE);
    EXPECT_EQ(InternetSetOptionA(session, 99, &timeout, sizeof timeout), FALSE);
    HINTERNET url = InternetOpenUrlA(session, Server.Url().c_str(), nullptr, 0, kProbeFlags, 0);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(InternetCloseHandle(session), TRUE);
    // Closing the session has already closed the URL handle opened from it.
    EXPECT_EQ(InternetCloseHandle(url), FALSE);
    EXPECT_EQ(InternetCloseHandle(session), FALSE);
    EXPECT_EQ(
        InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout),
        FALSE);
    EXPECT_EQ(InternetOpenUrlA(session, Server.Url().c_str(), nullptr, 0, kProbeFlags, 0), nullptr);
    EXPECT_EQ(InternetCloseHandle(nullptr), FALSE);
}

TEST_F(WinInetTest, PreconfiguredAccessGoesThroughTheProxyOfTheEnvironmentDirectDoesNot) {
    ScopedEnv proxy("http_proxy", Server.Url().c_str());
    ScopedEnv noProxy("no_proxy", nullptr);
    ScopedEnv noProxyUpper("NO_PROXY", nullptr);
    const LoopbackPort refusing(LoopbackPort::Refusing);
    const std::string url = refusing.Address() + "/";
    EXPECT_TRUE(Session(INTERNET_OPEN_TYPE_PRECONFIG).Opens(url));
    ASSERT_EQ(Server.RequestCount(), 1u);
    // A proxy is sent the absolute URL in the request line, so the recorded path is the whole of
    // it and not just "/".
    EXPECT_EQ(Server.Requests()[0].Path, url);
    EXPECT_FALSE(Session(INTERNET_OPEN_TYPE_DIRECT).Opens(url));
    // Still one: the direct session went straight to the refusing port and never asked the proxy.
    EXPECT_EQ(Server.RequestCount(), 1u);
}

}  // namespace
