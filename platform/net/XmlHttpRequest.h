#pragma once
// A blocking HTTP request object in the manner of MSXML's IXMLHttpRequest,
// over libcurl: open a GET or a POST, send it, read the response text. One
// object keeps one libcurl handle, so its connections stay open between
// requests. The HTTP status is not looked at: whatever body arrives is the
// answer.

#include "platform/net/HttpLimits.h"
#include "platform/rtl/SysUtils.h"

#include <atomic>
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

    // "GET" or "POST" (any case); other methods raise EHttpRequestError.
    // The URL is ANSI text (OpenUtf8: UTF-8). Clears the previous response.
    void Open(std::string_view method, std::string_view url);
    void OpenUtf8(std::string_view method, std::string_view url);

    // Performs the opened request and blocks until its body has arrived. A
    // POST sends `body` as form data. A failure (refused, unresolved,
    // malformed, past a limit) raises EHttpRequestError with the URL's host
    // and libcurl's message, or "Answer too large" past the answer limit.
    void Send(std::string_view body = {});

    // From any thread: ends the request under way at once, and every later
    // one as it starts, with EHttpRequestError, until Resume.
    void Abort();
    void Resume();

    // The body of the last response as GBK text, and as UTF-8 with every
    // character kept.
    const std::string& ResponseText() const;
    const std::string& ResponseUtf8() const;

private:
    void* FHandle;
    bool FPost = false;
    std::size_t FAnswerBytes;
    bool FTooLarge = false;
    std::atomic<bool> FAborted = false;
    std::string FUrl;
    std::string FBody;
    std::string FContentType;
    mutable std::string FResponseText;
    mutable std::string FResponseUtf8;
    mutable bool FTextDecoded = true;
    mutable bool FUtf8Decoded = true;
    char FError[256];
};
