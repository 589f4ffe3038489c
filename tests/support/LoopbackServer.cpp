#include "support/LoopbackServer.h"

#include "support/LoopbackPort.h"

#include <stdexcept>

LoopbackServer::LoopbackServer() {
    FServer.set_keep_alive_max_count(1000000);
    FServer.set_tcp_nodelay(true);
    FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(FMutex);
        FRequests.push_back({request.target, request.remote_port});
        const auto answer = FAnswers.find(request.path);
        if (answer == FAnswers.end()) {
            response.status = 404;
            return;
        }
        response.status = answer->second.Status;
        if (!answer->second.Location.empty()) {
            response.set_header("Location", answer->second.Location);
        }
        response.set_content(answer->second.Body, answer->second.ContentType.c_str());
    });
    // Listening once bound: a client may connect before the thread runs.
    FPort = FServer.bind_to_any_port("127.0.0.1");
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

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}
