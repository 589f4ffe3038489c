/*
 * Implements a small part of WinInet on libcurl: sessions, two timeouts, and opening a URL to
 * learn whether a server answers. Handles are numbers in one process-wide table, and the objects
 * behind them are shared, so a request keeps its session alive while another thread closes it.
 * InternetOpenUrlA blocks in Answers and Perform until the answer's headers are in, the transfer
 * fails or the session is closed. The body is not kept, and the handle returned stands just for
 * the success.
 */
#include "platform/net/WinInet.h"

#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Windows' defaults when no option is set.
constexpr DWORD kDefaultConnectTimeout = 60000;
constexpr DWORD kDefaultReceiveTimeout = 30000;
// How long a request sleeps at most before it looks at its handle again;
// closing the handle wakes it sooner.
constexpr int kPollLimitMs = 1000;

struct TInternetHandle {
    std::uintptr_t Parent = 0;  // 0 for a session
    std::string Agent;
    DWORD AccessType = INTERNET_OPEN_TYPE_PRECONFIG;
    DWORD ConnectTimeout = kDefaultConnectTimeout;
    DWORD ReceiveTimeout = kDefaultReceiveTimeout;
    std::atomic<bool> Closed = false;
    std::mutex Lock;
    CURLM* Active = nullptr;  // the request under way, guarded by Lock

    void Close() {
        // Set before the lock is taken: a request that has not registered itself yet sees the flag
        // in its loop, and one that has is woken. The lock keeps Active from being cleaned up
        // during the wakeup.
        Closed = true;
        std::lock_guard lock(Lock);
        if (Active) {
            curl_multi_wakeup(Active);
        }
    }
};

class THandleTable {
public:
    HINTERNET Add(std::shared_ptr<TInternetHandle> handle) {
        std::lock_guard lock(FLock);
        // Checked under the same lock as the insertion, so a handle cannot be added below a
        // session that was closed in the meantime.
        if (handle->Parent != 0 && !FHandles.contains(handle->Parent)) {
            return nullptr;
        }
        // Values are never reused, so a stale handle can never reach a new one.
        const std::uintptr_t id = ++FLastId;
        FHandles.emplace(id, std::move(handle));
        return reinterpret_cast<HINTERNET>(id);
    }

    std::shared_ptr<TInternetHandle> Find(HINTERNET internet) {
        std::lock_guard lock(FLock);
        const auto found = FHandles.find(reinterpret_cast<std::uintptr_t>(internet));
        return found == FHandles.end() ? nullptr : found->second;
    }

    // The handle and those opened through it, taken out of the table.
    std::vector<std::shared_ptr<TInternetHandle>> Remove(HINTERNET internet) {
        const auto id = reinterpret_cast<std::uintptr_t>(internet);
        std::vector<std::shared_ptr<TInternetHandle>> removed;
        std::lock_guard lock(FLock);
        for (auto at = FHandles.begin(); at != FHandles.end();) {
            // One level is enough, since InternetOpenUrlA accepts only a session as parent.
            if (at->first == id || at->second->Parent == id) {
                removed.push_back(std::move(at->second));
                at = FHandles.erase(at);
            } else {
                ++at;
            }
        }
        return removed;
    }

private:
    std::mutex FLock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<TInternetHandle>> FHandles;
    // Counted up before use, so the first handle is 1 and 0 stays free to mean failure or no
    // parent.
    std::uintptr_t FLastId = 0;
};

THandleTable& Handles() {
    static THandleTable table;
    return table;
}

struct TRequest {
    CURL* Easy = nullptr;
    bool FollowRedirects = false;
    bool Answered = false;
};

// Stops the transfer at the end of the first final answer's headers: the
// answer is all a probe wants, and its body stays unread.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<TRequest*>(user);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    // A blank line ends a block of headers; a transfer can have several, one for each interim
    // answer or redirect.
    if (line != "\r\n" && line != "\n") {
        return length;
    }
    long status = 0;
    curl_easy_getinfo(request.Easy, CURLINFO_RESPONSE_CODE, &status);
    // With redirects followed, a 301 and then a 200 pass here once and stop at the second.
    // Without, the 301 is itself the answer. A 404 counts as an answer too.
    if (status < 200 || (request.FollowRedirects && status >= 300 && status < 400)) {
        return length;
    }
    request.Answered = true;
    // Taking fewer bytes than offered makes libcurl end the transfer with an error, which is why
    // Answers looks at Answered and not only at the result.
    return 0;
}

std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Runs the transfer until it ends or the session is closed.
CURLcode Perform(TInternetHandle& session, CURL* easy) {
    CURLM* multi = curl_multi_init();
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard lock(session.Lock);
        // From here on Close can wake the poll below. libcurl remembers a wakeup that comes before
        // the poll, so it is not lost in between.
        session.Active = multi;
    }
    int running = 1;
    while (running && !session.Closed) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            break;
        }
        if (running) {
            curl_multi_poll(multi, nullptr, 0, kPollLimitMs, nullptr);
        }
    }
    // Stays the result when no transfer reports its end, as after a close or a failed perform.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
        }
    }
    {
        std::lock_guard lock(session.Lock);
        // Has to come before the cleanup, or Close could wake a multi handle already freed.
        session.Active = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return result;
}

bool Answers(TInternetHandle& session, const char* url, DWORD flags) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        return false;
    }
    TRequest request{easy, (flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0};
    curl_slist* headers = nullptr;
    if (flags & INTERNET_FLAG_RELOAD) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    curl_easy_setopt(easy, CURLOPT_URL, url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would not suit a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, session.Agent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.FollowRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(session.ConnectTimeout));
    // The limit covers the whole transfer, connecting included: with the defaults 60000 + 30000,
    // so 90 seconds.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(session.ConnectTimeout) + session.ReceiveTimeout);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
    // For INTERNET_OPEN_TYPE_PRECONFIG the option is left alone, and libcurl goes by the proxy
    // environment variables.
    if (session.AccessType == INTERNET_OPEN_TYPE_DIRECT) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    const CURLcode result = Perform(session, easy);
    curl_easy_cleanup(easy);
    // libcurl does not copy the list, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    // A close during the request wins over an answer already received. CURLE_OK covers transfers
    // that ended by themselves, such as a 304 while redirects are followed.
    return !session.Closed && (request.Answered || result == CURLE_OK);
}

}  // namespace

// Judges by the network interfaces alone and sends nothing: one that is up, running and not
// loopback is enough. Both kinds can be reported together, and a failed query counts as not
// connected.
BOOL InternetGetConnectedState(DWORD* flags, DWORD) {
    DWORD state = 0;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* at = interfaces; at; at = at->ifa_next) {
            const unsigned up = IFF_UP | IFF_RUNNING;
            if ((at->ifa_flags & up) != up || (at->ifa_flags & IFF_LOOPBACK)) {
                continue;
            }
            const bool modem = std::strncmp(at->ifa_name, "ppp", 3) == 0;
            state |= modem ? INTERNET_CONNECTION_MODEM : INTERNET_CONNECTION_LAN;
        }
        freeifaddrs(interfaces);
    }
    if (flags) {
        *flags = state;
    }
    return state != 0 ? TRUE : FALSE;
}

HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char*, const char*, DWORD) {
    // Named proxies are not supported, so other access types are refused rather than ignored.
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT) {
        return nullptr;
    }
    CurlLibrary::Initialise();
    auto session = std::make_shared<TInternetHandle>();
    session->Agent = agent ? agent : "";
    session->AccessType = accessType;
    return Handles().Add(std::move(session));
}

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length) {
    const std::shared_ptr<TInternetHandle> handle = Handles().Find(internet);
    // The value must be exactly one DWORD; it is copied out below, so the buffer need not be
    // aligned.
    if (!handle || !buffer || length != sizeof(DWORD)) {
        return FALSE;
    }
    DWORD value = 0;
    std::memcpy(&value, buffer, sizeof value);
    switch (option) {
        case INTERNET_OPTION_CONNECT_TIMEOUT:
            // Read when a request starts, so a change does not touch one already under way.
            handle->ConnectTimeout = value;
            return TRUE;
        case INTERNET_OPTION_RECEIVE_TIMEOUT:
            handle->ReceiveTimeout = value;
            return TRUE;
        default:
            return FALSE;
    }
}

HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char*, DWORD, DWORD flags,
                           DWORD_PTR) {
    const std::shared_ptr<TInternetHandle> session = Handles().Find(internet);
    if (!session || session->Parent != 0 || !url || !Answers(*session, url, flags)) {
        return nullptr;
    }
    auto opened = std::make_shared<TInternetHandle>();
    opened->Parent = reinterpret_cast<std::uintptr_t>(internet);
    // Gives nullptr if the session was closed after Answers returned, because Add looks for the
    // parent again.
    return Handles().Add(std::move(opened));
}

BOOL InternetCloseHandle(HINTERNET internet) {
    // The table's lock is released before the handles are closed, so it is not held while waiting
    // for a handle's own lock. Requests under way hold their own reference and end soon after.
    const std::vector<std::shared_ptr<TInternetHandle>> closed = Handles().Remove(internet);
    for (const auto& handle : closed) {
        handle->Close();
    }
    return closed.empty() ? FALSE : TRUE;
}
