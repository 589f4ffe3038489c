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

std::string Get(TXmlHttpRequest& request, const std::string& url) {
    request.Open("GET", url);
    request.Send();
    return request.ResponseText();
}

TEST(XmlHttpRequestTest, ReadsTheBodyWhateverTheStatus) {
    LoopbackServer server;
    TXmlHttpRequest request;
    for (const int status : {200, 302, 404, 500}) {
        server.Answer("/page", {"status " + std::to_string(status), "text/plain", status});
        EXPECT_EQ(Get(request, server.Address() + "/page?a=%41"),
                  "status " + std::to_string(status));
    }
    EXPECT_EQ(server.Requests().back().Target, "/page?a=%41");
}

TEST(XmlHttpRequestTest, DecodesTheBodyByTheContentTypeOfTheAnswer) {
    LoopbackServer server;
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
    EXPECT_EQ(requests[0].RemotePort, requests[1].RemotePort);
}

TEST(XmlHttpRequestTest, AFailedRequestRaisesLibcurlsMessageWithTheHost) {
    LoopbackPort refusing(LoopbackPort::Refusing);
    LoopbackPort silent(LoopbackPort::Silent);
    const struct {
        const char* Name;
        std::string Url;
        const char* Host;
        const char* Message;
    } cases[] = {
        {"refused", refusing.Address() + "/", "127.0.0.1: ", "connect"},
        {"silent", silent.Address() + "/", "127.0.0.1: ", "timed out"},
        {"malformed", "http://", "http://: ", "URL"},
    };
    for (const auto& c : cases) {
        TXmlHttpRequest request(THttpLimits{500ms, 1000ms});
        request.Open("GET", c.Url);
        const auto start = std::chrono::steady_clock::now();
        try {
            request.Send();
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EHttpRequestError& error) {
            EXPECT_THAT(error.Message(), StartsWith(c.Host)) << c.Name;
            EXPECT_THAT(error.Message(), HasSubstr(c.Message)) << c.Name;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << c.Name;
        EXPECT_EQ(request.ResponseText(), "") << c.Name;
    }
}

TEST(XmlHttpRequestTest, NewObjectsTakeTheDefaultLimitsOfTheMoment) {
    LoopbackPort silent(LoopbackPort::Silent);
    const THttpLimits built = HttpLimits::SetDefault({200ms, 300ms});
    TXmlHttpRequest request;
    HttpLimits::SetDefault(built);
    request.Open("GET", silent.Address() + "/");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(request.Send(), EHttpRequestError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(XmlHttpRequestTest, OffersOnlyGet) {
    TXmlHttpRequest request;
    EXPECT_NO_THROW(request.Open("Get", "http://127.0.0.1/"));
    EXPECT_THROW(request.Open("POST", "http://127.0.0.1/"), EHttpRequestError);
}

}  // namespace
