/*
 * Serves canned answers over cpp-httplib and records what was asked. GET and POST handlers both
 * end in Serve, which runs on the server's threads, while the test calls the other methods from
 * its own. FMutex guards the answers, the records, the hook and the held flag; FChanged signals
 * both a new request and a release.
 */
#include "support/LoopbackServer.h"

#include "support/LoopbackPort.h"

#include <stdexcept>

LoopbackServer::LoopbackServer(int port) {
    FServer.set_keep_alive_max_count(1000000);
    FServer.set_tcp_nodelay(true);
    FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response, {});
    });
    // Read through a content reader: cpp-httplib refuses form data past 8 KB
    // otherwise, where the translator posts whole texts.
    FServer.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        std::string body;
        reader([&body](const char* data, std::size_t length) {
            body.append(data, length);
            return true;
        });
        Serve(request, response, std::move(body));
    });
    // Listening once bound: a client may connect before the thread runs.
    if (port == 0) {
        FPort = FServer.bind_to_any_port("127.0.0.1");
    } else if (FServer.bind_to_port("127.0.0.1", port)) {
        FPort = port;
    }
    // FPort stays 0 when the requested port could not be bound, and bind_to_any_port reports
    // failure with a negative number.
    if (FPort <= 0) {
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    // stop() before the loop has begun would go unnoticed and the loop run
    // on; it begins within microseconds.
    while (!FServer.is_running()) {
        std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    // A handler still held in Serve would never finish, and the join below would wait for it for
    // ever.
    Release();
    FServer.stop();
    FThread.join();
}

std::string LoopbackServer::Address() const {
    return LoopbackPort::AddressOf(FPort);
}

void LoopbackServer::Answer(const std::string& path, ServerAnswer answer) {
    std::lock_guard lock(FMutex);
    FAnswers[path] = std::move(answer);
}

void LoopbackServer::AnswerOthers(ServerAnswer answer) {
    std::lock_guard lock(FMutex);
    FOthers = std::move(answer);
}

void LoopbackServer::Hold() {
    std::lock_guard lock(FMutex);
    FHeld = true;
}

void LoopbackServer::Release() {
    std::lock_guard lock(FMutex);
    FHeld = false;
    FChanged.notify_all();
}

void LoopbackServer::OnRequest(std::function<void()> hook) {
    std::lock_guard lock(FMutex);
    FOnRequest = std::move(hook);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}

std::size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(FMutex);
    return FRequests.size();
}

bool LoopbackServer::AwaitRequests(std::size_t count, std::chrono::milliseconds bound) {
    std::unique_lock lock(FMutex);
    // The count covers requests since construction, so it returns at once if enough have already
    // come. False means the bound passed first.
    return FChanged.wait_for(lock, bound, [&] { return FRequests.size() >= count; });
}

void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response,
                           std::string body) {
    std::unique_lock lock(FMutex);
    FRequests.push_back({request.method, request.target, request.path, request.headers,
                         request.remote_port, std::move(body)});
    // Wakes AwaitRequests before the wait below, so a test can see a request arrive while its
    // answer is held.
    FChanged.notify_all();
    if (FOnRequest) {
        // Called with FMutex locked: a hook that calls Release, Requests or another locking method
        // of this object would deadlock.
        FOnRequest();
    }
    // The wait gives up the mutex, so other requests are recorded meanwhile. The answer is looked
    // up afterwards, so one set during the hold still applies.
    FChanged.wait(lock, [this] { return !FHeld; });
    const auto own = FAnswers.find(request.path);
    const ServerAnswer& answer = own != FAnswers.end() ? own->second : FOthers;
    response.status = answer.Status;
    if (!answer.Location.empty()) {
        response.set_header("Location", answer.Location);
    }
    if (answer.Chunked) {
        // The provider runs after Serve has returned and the lock is gone, hence its own copy of
        // the body.
        response.set_chunked_content_provider(
            answer.ContentType, [body = answer.Body](std::size_t offset, httplib::DataSink& sink) {
                constexpr std::size_t chunk = 64 * 1024;
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                // A body of 100000 bytes goes out as 65536 and then 34464; the call at offset
                // 100000 ends it.
                return sink.write(body.data() + offset, std::min(chunk, body.size() - offset));
            });
    } else if (!answer.Body.empty() || own != FAnswers.end()) {
        response.set_content(answer.Body, answer.ContentType.c_str());
    }
}
