/*
 * Exercises TXmlHttpRequest over real loopback sockets. A LoopbackServer gives the answer
 * registered for a path and records what reached it, while a LoopbackPort refuses connections or
 * stays silent. The calls run in the order Open, Send, then ResponseText or ResponseUtf8, and one
 * object may go through that order again and again, which several tests use to show that nothing
 * of an earlier request leaks into the next. Failures come out of Send as EHttpRequestError and
 * leave the response text empty.
 */
#include "platform/net/XmlHttpRequest.h"

#include "support/LoopbackPort.h"
#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Runs one whole GET on the caller's object and gives the decoded body. The object is passed in so
// that a test can see what survives from one request to the next; a failed Send throws through to
// the test.
std::string Get(TXmlHttpRequest& request, const std::string& url) {
    request.Open("GET", url);
    request.Send();
    return request.ResponseText();
}

TEST(XmlHttpRequestTest, ReadsTheBodyWhateverTheStatus) {
    LoopbackServer server;
    TXmlHttpRequest request;
    // An error status is an answer like the others: a 404 must yield "status 404" and not an
    // exception.
    for (const int status : {200, 302, 404, 500}) {
        server.Answer("/page", {"status " + std::to_string(status), "text/plain", status});
        EXPECT_EQ(Get(request, server.Address() + "/page?a=%41"),
                  "status " + std::to_string(status));
    }
    // The server must see %41 as it was written. Had the client decoded and rebuilt the URL, the
    // target would end in "a=A".
    EXPECT_EQ(server.Requests().back().Target, "/page?a=%41");
}

TEST(XmlHttpRequestTest, DecodesTheBodyByTheContentTypeOfTheAnswer) {
    LoopbackServer server;
    // The literal goes out in this source's own bytes, so the test holds only while string
    // literals are compiled as GBK. The second body is the same two characters in UTF-8 with no
    // charset named, and must still come back equal to the GBK literal.
    server.Answer("/gbk", {"中文", "text/plain; charset=GBK"});
    server.Answer("/utf8", {"\xE4\xB8\xAD\xE6\x96\x87", "application/json"});
    TXmlHttpRequest request;
    EXPECT_EQ(Get(request, server.Address() + "/gbk"), "中文");
    EXPECT_EQ(Get(request, server.Address() + "/utf8"), "中文");
}

TEST(XmlHttpRequestTest, KeepsItsConnectionBetweenRequests) {
    LoopbackServer server;
    server.Answer("/", {"{}"});
    TXmlHttpRequest request;
    Get(request, server.Address() + "/");
    Get(request, server.Address() + "/");
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A second connection would come from another client port, so equal ports show that the first
    // one was used again.
    EXPECT_EQ(requests[0].RemotePort, requests[1].RemotePort);
}

TEST(XmlHttpRequestTest, AFailedRequestRaisesLibcurlsMessageWithTheHost) {
    LoopbackPort refusing(LoopbackPort::Refusing);
    LoopbackPort silent(LoopbackPort::Silent);
    const struct {
        const char* Name;
        std::string Url;
        // The start of the message: the host alone for a usable URL, the whole text for one
        // without a host.
        const char* Host;
        // Only a fragment of libcurl's wording is compared, since the full sentence can differ
        // between its versions.
        const char* Message;
    } cases[] = {
        {"refused", refusing.Address() + "/", "127.0.0.1: ", "connect"},
        {"silent", silent.Address() + "/", "127.0.0.1: ", "timed out"},
        {"malformed", "http://", "http://: ", "URL"},
    };
    for (const auto& c : cases) {
        // Short times keep the silent case quick; the size limit stays at its default because no
        // body is expected here.
        TXmlHttpRequest request(THttpLimits{500ms, 1000ms, HttpLimits::Default().AnswerBytes});
        request.Open("GET", c.Url);
        const auto start = std::chrono::steady_clock::now();
        try {
            request.Send();
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EHttpRequestError& error) {
            EXPECT_THAT(error.Message(), StartsWith(c.Host)) << c.Name;
            EXPECT_THAT(error.Message(), HasSubstr(c.Message)) << c.Name;
        }
        // The bound is far above the 1000 ms limit, so a busy machine does not fail the test, yet
        // a request that hangs does.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.Name;
        EXPECT_EQ(request.ResponseText(), "") << c.Name;
    }
}

TEST(XmlHttpRequestTest, NewObjectsTakeTheDefaultLimitsOfTheMoment) {
    LoopbackPort silent(LoopbackPort::Silent);
    // SetDefault hands back the limits it replaces. They are put back before Send, so the short
    // limits can act only if the constructor took them, and later tests find the default
    // unchanged.
    const THttpLimits built = HttpLimits::SetDefault({200ms, 300ms, 1000});
    TXmlHttpRequest request;
    HttpLimits::SetDefault(built);
    request.Open("GET", silent.Address() + "/");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(request.Send(), EHttpRequestError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(XmlHttpRequestTest, OffersGetAndPost) {
    TXmlHttpRequest request;
    // Open accepts the method in any of these letter cases and refuses PUT itself, before anything
    // is sent, so no server is needed.
    EXPECT_NO_THROW(request.Open("Get", "http://127.0.0.1/"));
    EXPECT_NO_THROW(request.Open("post", "http://127.0.0.1/"));
    EXPECT_THROW(request.Open("PUT", "http://127.0.0.1/"), EHttpRequestError);
}

TEST(XmlHttpRequestTest, APostSendsItsBodyAsFormDataAndTheNextGetNone) {
    LoopbackServer server;
    server.Answer("/form", {"posted"});
    // The escapes must arrive as they are and not be encoded a second time, and the 200000 further
    // bytes make the body too long for one small buffer.
    const std::string body = "q=%C3%B1&langpair=spa%7Ceng" + std::string(200000, 'a');
    TXmlHttpRequest request;
    request.Open("POST", server.Url("/form"));
    request.Send(body);
    EXPECT_EQ(request.ResponseText(), "posted");
    // The same object is used on purpose: a body or method left over from the POST would show up
    // in this GET.
    EXPECT_EQ(Get(request, server.Url("/form")), "posted");
    const std::vector<RecordedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Body, body);
    const auto type = requests[0].Headers.find("Content-Type");
    // Must stop the test here, because the next check dereferences the iterator.
    ASSERT_NE(type, requests[0].Headers.end());
    EXPECT_EQ(type->second, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].Method, "GET");
    EXPECT_EQ(requests[1].Body, "");
}

TEST(XmlHttpRequestTest, TheResponseComesAsGbkOrAsUtf8WithEveryCharacter) {
    LoopbackServer server;
    server.Answer("/utf8", {"\xC3\xB1 \xD0\xB4 \xE4\xB8\xAD", "application/json"});
    // F1 is "ñ" in ISO-8859-1, that is U+00F1, which UTF-8 writes as C3 B1.
    server.Answer("/latin1", {"\xF1", "text/plain; charset=ISO-8859-1"});
    TXmlHttpRequest request;
    request.Open("GET", server.Url("/utf8"));
    request.Send();
    EXPECT_EQ(request.ResponseUtf8(), "\xC3\xB1 \xD0\xB4 \xE4\xB8\xAD");
    // GBK has no "ñ", so it turns into "?", while the Cyrillic letter becomes A7 D5. ResponseUtf8
    // is the way to get the text without that loss.
    EXPECT_EQ(request.ResponseText(), "? \xA7\xD5 中");
    request.Open("GET", server.Url("/latin1"));
    request.Send();
    EXPECT_EQ(request.ResponseUtf8(), "\xC3\xB1");
}

// Whether the server tells the length first or not, the body stops at the
// limit, the request fails at once and the next one works as before.
TEST(XmlHttpRequestTest, AnAnswerPastTheLimitFailsAsTooLargeAndKeepsNothing) {
    LoopbackServer server;
    // 50 << 20 is 52428800 bytes, far beyond the limit of 1000.
    const std::string fifty(50 << 20, 'x');
    server.Answer("/told", {fifty});
    server.Answer("/chunked", {fifty, "application/json", 200, "", true});
    // Exactly 1000 bytes still pass, so the limit is inclusive and only byte 1001 breaks it.
    server.Answer("/fits", {std::string(1000, 'y')});
    TXmlHttpRequest request(THttpLimits{1000ms, 10000ms, 1000});
    for (const char* path : {"/told", "/chunked"}) {
        request.Open("GET", server.Url(path));
        try {
            request.Send();
            ADD_FAILURE() << path << ": no error";
        } catch (const EHttpRequestError& error) {
            EXPECT_EQ(error.Message(), "127.0.0.1: Answer too large: more than 1000 bytes") << path;
        }
        EXPECT_EQ(request.ResponseText(), "") << path;
        EXPECT_EQ(Get(request, server.Url("/fits")), std::string(1000, 'y')) << path;
    }
}

// From another thread, while the answer is held back: the request ends at
// once, and so does the next, until Resume.
TEST(XmlHttpRequestTest, AbortEndsTheRequestUnderWayAndTheNextUntilResumed) {
    LoopbackServer server;
    server.Answer("/slow", {"late", "text/plain"});
    // With the answer held back, Send has no body to return, so the abort has to be what ends it
    // quickly.
    server.Hold();
    TXmlHttpRequest request;
    server.OnRequest([&request] { request.Abort(); });
    request.Open("GET", server.Url("/slow"));
    EXPECT_THROW(request.Send(), EHttpRequestError);
    // Without the callback nothing calls Abort again, so the second failure comes from the first
    // abort still being in force.
    server.OnRequest({});
    request.Open("GET", server.Url("/slow"));
    EXPECT_THROW(request.Send(), EHttpRequestError);
    // The second Send must fail before it reaches the server, hence still one request.
    EXPECT_EQ(server.RequestCount(), 1u);
    server.Release();
    // Both steps are needed: Release lets the server answer, Resume lets the object send again.
    request.Resume();
    EXPECT_EQ(Get(request, server.Url("/slow")), "late");
}

}  // namespace
