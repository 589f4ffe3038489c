/*
 * Runs HTTP GET and POST requests on one reused libcurl handle and keeps the answer's body and
 * content type. Open stores the method and URL and empties the previous answer, Send performs the
 * transfer and fills the body through a write callback, and the two response readers decode that
 * body when first asked. The handle keeps its options between requests, so Send sets again
 * whatever can differ from one to the next. Abort and Resume share one atomic flag with the
 * progress callback, which lets another thread end a blocking Send.
 */
#include "platform/net/XmlHttpRequest.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/ResponseText.h"
#include "platform/rtl/AnsiText.h"
#include "platform/winapi/AnsiQString.h"
#include "platform/winapi/CodePage.h"

#include <curl/curl.h>

namespace {

CURL* Curl(void* handle) {
    return static_cast<CURL*>(handle);
}

// Refers to members of the request object, so what the callback stores or flags is there for Send
// after the transfer.
struct TBodySink {
    std::string& Body;
    std::size_t Limit;
    bool& TooLarge;
};

// Stops the transfer, a write error to libcurl, once the body would pass its
// limit: nothing past it is kept.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* sink) {
    auto& to = *static_cast<TBodySink*>(sink);
    const std::size_t length = size * count;
    // Body never exceeds Limit, so the subtraction cannot wrap. With a limit of 100 and 90 bytes
    // held, a chunk of 10 is taken and one of 11 is refused whole.
    if (length > to.Limit - to.Body.size()) {
        to.TooLarge = true;
        return 0;
    }
    to.Body.append(data, length);
    return length;
}

// libcurl asks this while a transfer runs; non-zero ends it.
int AbortWhenAsked(void* aborted, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(aborted)->load() ? 1 : 0;
}

// The host of a URL, or the whole URL when it has none to give.
std::string HostOf(const std::string& url) {
    std::string host = url;
    CURLU* parts = curl_url();
    char* part = nullptr;
    // Text that does not parse, such as a URL without a scheme, leaves the whole input as the
    // result.
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        // curl_url_get allocates the string, and the caller has to free it.
        curl_free(part);
    }
    curl_url_cleanup(parts);
    return host;
}

}  // namespace

TXmlHttpRequest::TXmlHttpRequest() : TXmlHttpRequest(HttpLimits::Default()) {}

TXmlHttpRequest::TXmlHttpRequest(const THttpLimits& limits)
    : FHandle(nullptr), FAnswerBytes(limits.AnswerBytes), FError{} {
    CurlLibrary::Initialise();
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        throw EHttpRequestError("libcurl could not create a request handle");
    }
    FHandle = curl;
    // No signals: requests also run on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.Connect.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.Request.count()));
    // An announced length past the limit ends the request before its body.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.AnswerBytes));
    // MSXML follows redirects on its own.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    // libcurl keeps the addresses of FError and FAborted, so both must stay in place as long as
    // the handle lives.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FError);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &FAborted);
    // Progress reporting is off by default, and without this line AbortWhenAsked would not be
    // called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

TXmlHttpRequest::~TXmlHttpRequest() {
    curl_easy_cleanup(Curl(FHandle));
}

void TXmlHttpRequest::Open(std::string_view method, std::string_view url) {
    OpenUtf8(method, CodePage::AnsiToUtf8(url));
}

void TXmlHttpRequest::OpenUtf8(std::string_view method, std::string_view url) {
    const std::string name = AnsiText::LowerAscii(method);
    if (name != "get" && name != "post") {
        // Thrown before any member changes, so a refused method leaves the earlier request and its
        // answer intact.
        throw EHttpRequestError(SysUtils::Format("Method not offered: %.*s",
                                                 static_cast<int>(method.size()), method.data()));
    }
    FPost = name == "post";
    FUrl = url;
    FBody.clear();
    FContentType.clear();
    // Counts the empty texts as decoded, so reading before Send gives empty strings without
    // running the decoder.
    FTextDecoded = FUtf8Decoded = true;
    FResponseText.clear();
    FResponseUtf8.clear();
}

void TXmlHttpRequest::Abort() {
    // Only raises the flag; a running transfer ends at its next progress call, and Send then
    // throws.
    FAborted = true;
}

void TXmlHttpRequest::Resume() {
    FAborted = false;
}

void TXmlHttpRequest::Send(std::string_view body) {
    CURL* curl = Curl(FHandle);
    if (FAborted) {
        throw EHttpRequestError(HostOf(FUrl) + ": Aborted by the caller");
    }
    FBody.clear();
    // libcurl may fail without writing a message, and an older one would then be reported.
    FError[0] = '\0';
    FTooLarge = false;
    TBodySink sink{FBody, FAnswerBytes, FTooLarge};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_URL, FUrl.c_str());
    if (FPost) {
        // The size must be set before the copy: it tells libcurl how many bytes to take, as a
        // string_view need not end in a null.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.data());
    } else {
        // Switches the handle back to GET after an earlier POST.
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // A long body goes at once, without asking the server first: not every
    // server answers "Expect: 100-continue".
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = curl_easy_perform(curl);
    // The handle holds only a pointer to the list, so it is detached before the list is freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        FBody.clear();
        FBody.shrink_to_fit();
        const std::string host = HostOf(FUrl);
        // FTooLarge covers a body that outgrew the limit while arriving, the code one whose
        // announced length was already past it.
        if (FTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            throw EHttpRequestError(CodePage::Utf8ToAnsi(SysUtils::Format(
                "%s: Answer too large: more than %zu bytes", host.c_str(), FAnswerBytes)));
        }
        const char* message = FError[0] != '\0' ? FError : curl_easy_strerror(code);
        throw EHttpRequestError(
            CodePage::Utf8ToAnsi(SysUtils::Format("%s: %s", host.c_str(), message)));
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
    // The string belongs to the handle, so it is copied; it is null when the answer has no
    // Content-Type.
    FContentType = contentType != nullptr ? contentType : "";
    FTextDecoded = FUtf8Decoded = false;
}

// Decoded on first reading: a caller takes one form or the other.
const std::string& TXmlHttpRequest::ResponseText() const {
    if (!FTextDecoded) {
        FResponseText = ResponseText::Decode(FContentType, FBody);
        FTextDecoded = true;
    }
    return FResponseText;
}

const std::string& TXmlHttpRequest::ResponseUtf8() const {
    if (!FUtf8Decoded) {
        // Decodes the raw body again instead of converting ResponseText, whose GBK form cannot
        // hold every character.
        FResponseUtf8 = ResponseText::DecodeUtf8(FContentType, FBody);
        FUtf8Decoded = true;
    }
    return FResponseUtf8;
}
