#include "platform/net/XmlHttpRequest.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/ResponseText.h"
#include "platform/rtl/AnsiText.h"
#include "platform/winapi/CodePage.h"

#include <curl/curl.h>

namespace {

CURL* Curl(void* handle) {
    return static_cast<CURL*>(handle);
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The host of a URL, or the whole URL when it has none to give.
std::string HostOf(const std::string& url) {
    std::string host = url;
    CURLU* parts = curl_url();
    char* part = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    }
    curl_url_cleanup(parts);
    return host;
}

}  // namespace

TXmlHttpRequest::TXmlHttpRequest() : TXmlHttpRequest(HttpLimits::Default()) {}

TXmlHttpRequest::TXmlHttpRequest(const THttpLimits& limits) : FHandle(nullptr), FError{} {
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
    // MSXML follows redirects on its own.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &FBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, FError);
}

TXmlHttpRequest::~TXmlHttpRequest() {
    curl_easy_cleanup(Curl(FHandle));
}

void TXmlHttpRequest::Open(std::string_view method, std::string_view url) {
    if (AnsiText::LowerAscii(method) != "get") {
        throw EHttpRequestError(SysUtils::Format("Method not offered: %.*s",
                                                 static_cast<int>(method.size()), method.data()));
    }
    FUrl = CodePage::AnsiToUtf8(url);
    FResponseText.clear();
}

void TXmlHttpRequest::Send() {
    CURL* curl = Curl(FHandle);
    FBody.clear();
    FError[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, FUrl.c_str());
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        const char* message = FError[0] != '\0' ? FError : curl_easy_strerror(code);
        throw EHttpRequestError(
            CodePage::Utf8ToAnsi(SysUtils::Format("%s: %s", HostOf(FUrl).c_str(), message)));
    }
    const char* contentType = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
    FResponseText = ResponseText::Decode(contentType != nullptr ? contentType : "", FBody);
}
