#pragma once
// A blocking HTTP request object in the manner of MSXML's IXMLHttpRequest,
// over libcurl: open a GET, send it, read the response text. One object
// keeps one libcurl handle, so its connections stay open between requests.
// The HTTP status is not looked at: whatever body arrives is the answer.

#include "platform/net/HttpLimits.h"
#include "platform/rtl/SysUtils.h"

#include <string>
#include <string_view>

LS_DECLARE_EXCEPTION(EHttpRequestError, Exception);

class TXmlHttpRequest {
public:
    // Takes the limits HttpLimits::Default() gives at this moment.
    TXmlHttpRequest();
    explicit TXmlHttpRequest(const THttpLimits& limits);
    ~TXmlHttpRequest();
    TXmlHttpRequest(const TXmlHttpRequest&) = delete;
    TXmlHttpRequest& operator=(const TXmlHttpRequest&) = delete;

    // Only "GET" (any case) is offered; other methods raise EHttpRequestError.
    // The URL is ANSI text. Clears the previous response.
    void Open(std::string_view method, std::string_view url);

    // Performs the opened request and blocks until its body has arrived.
    // A failure (refused, unresolved, malformed, past a limit) raises
    // EHttpRequestError with libcurl's message and the URL's host.
    void Send();

    // The body of the last response as GBK text.
    const std::string& ResponseText() const { return FResponseText; }

private:
    void* FHandle;
    std::string FUrl;
    std::string FBody;
    std::string FResponseText;
    char FError[256];
};
