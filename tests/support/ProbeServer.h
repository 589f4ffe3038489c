#pragma once
// A loopback server for the connectivity probe: it answers every GET with the
// status the test sets and records each request; it can hold its answers
// back, so that a probe stays under way. Ports that refuse or never answer
// are LoopbackPort's.

#include "support/EventWait.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ProbeRequest {
    std::string Path;
    httplib::Headers Headers;
};

class ProbeServer {
public:
    // Port 0 takes any free port.
    explicit ProbeServer(int port = 0) {
        FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        });
        if (port == 0) {
            FPort = FServer.bind_to_any_port("127.0.0.1");
        } else if (FServer.bind_to_port("127.0.0.1", port)) {
            FPort = port;
        }
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        // A stop before the server runs would be lost, and the join hang.
        while (FPort != 0 && !FServer.is_running()) {
            std::this_thread::yield();
        }
    }
    ~ProbeServer() {
        Release();
        FServer.stop();
        FThread.join();
    }
    ProbeServer(const ProbeServer&) = delete;
    ProbeServer& operator=(const ProbeServer&) = delete;

    int Port() const { return FPort; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(FPort) + path;
    }

    // The status of the answers from now on, with a Location when not empty.
    void Answer(int status, const std::string& location = {}) {
        std::lock_guard lock(FLock);
        FStatus = status;
        FLocation = location;
    }
    // Answers wait until Release.
    void Hold() {
        std::lock_guard lock(FLock);
        FHeld = true;
    }
    void Release() {
        std::lock_guard lock(FLock);
        FHeld = false;
        FChanged.notify_all();
    }

    std::vector<ProbeRequest> Requests() {
        std::lock_guard lock(FLock);
        return FRequests;
    }
    std::size_t RequestCount() {
        std::lock_guard lock(FLock);
        return FRequests.size();
    }
    // Blocks the calling thread until `count` requests have come in.
    bool AwaitRequests(std::size_t count, std::chrono::milliseconds bound) {
        std::unique_lock lock(FLock);
        return FChanged.wait_for(lock, bound, [&] { return FRequests.size() >= count; });
    }
    // Runs the event loop until `count` requests have come in.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds bound) {
        return RunEventsUntil([&] { return RequestCount() >= count; }, bound);
    }

private:
    void Serve(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(FLock);
        FRequests.push_back({request.path, request.headers});
        FChanged.notify_all();
        WakeEventLoop();
        FChanged.wait(lock, [this] { return !FHeld; });
        response.status = FStatus;
        if (!FLocation.empty()) {
            response.set_header("Location", FLocation);
        }
        response.set_content("probe answer", "text/plain");
    }

    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<ProbeRequest> FRequests;
    int FStatus = 200;
    std::string FLocation;
    bool FHeld = false;
};
