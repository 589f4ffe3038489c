#pragma once
// An HTTP server on 127.0.0.1 at a free port, started by a test: it records
// every request and answers each path as the test says (404 and an empty
// body where it was told nothing). It serves on a thread of its own from
// construction to destruction and keeps connections open between requests.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string Target;  // path and query, as the client sent them
    int RemotePort;      // tells one connection from another
};

struct ServerAnswer {
    std::string Body;
    std::string ContentType = "application/json";
    int Status = 200;
    std::string Location;  // with a redirect status: where it points
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Address() const;

    void Answer(const std::string& path, ServerAnswer answer);
    std::vector<RecordedRequest> Requests() const;

private:
    httplib::Server FServer;
    int FPort;
    mutable std::mutex FMutex;
    std::map<std::string, ServerAnswer> FAnswers;
    std::vector<RecordedRequest> FRequests;
    std::thread FThread;
};
