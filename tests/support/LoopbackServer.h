#pragma once
// An HTTP server on 127.0.0.1, started by a test: it records every request
// (GET or POST) and answers each path as the test says (404 and an empty body where it was
// told nothing). It serves on a thread of its own from construction to
// destruction and keeps connections open between requests. A test can hold
// its answers back, so that a request stays under way.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string Method;
    std::string Target;  // path and query, as the client sent them
    std::string Path;    // without the query (the whole URL of a proxy request)
    httplib::Headers Headers;
    int RemotePort;    // tells one connection from another
    std::string Body;  // of a POST
};

struct ServerAnswer {
    std::string Body;
    std::string ContentType = "application/json";
    int Status = 200;
    std::string Location;  // with a redirect status: where it points
    bool Chunked = false;  // sent in chunks, its length not told beforehand
};

class LoopbackServer {
public:
    // Port 0 takes any free port. Throws std::runtime_error when the port
    // cannot be had.
    explicit LoopbackServer(int port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return FPort; }
    // "http://127.0.0.1:<port>"
    std::string Address() const;
    std::string Url(const std::string& path = "/") const { return Address() + path; }

    void Answer(const std::string& path, ServerAnswer answer);
    // The answer of every path without one of its own.
    void AnswerOthers(ServerAnswer answer);
    // Answers wait until Release.
    void Hold();
    void Release();
    // Runs on the server's thread after each request is recorded.
    void OnRequest(std::function<void()> hook);

    std::vector<RecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Blocks the calling thread until `count` requests have come in.
    bool AwaitRequests(std::size_t count, std::chrono::milliseconds bound);

private:
    void Serve(const httplib::Request& request, httplib::Response& response, std::string body);

    httplib::Server FServer;
    int FPort = 0;
    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::map<std::string, ServerAnswer> FAnswers;
    ServerAnswer FOthers{"", "text/plain", 404, ""};
    bool FHeld = false;
    std::function<void()> FOnRequest;
    std::vector<RecordedRequest> FRequests;
    std::thread FThread;
};
