#pragma once
// A loopback server for the connectivity probe: every path answers 200 (or
// the status the test sets), and each request wakes the Qt event loop, so a
// test can wait for requests while the monitor's events run. Ports that
// refuse or never answer are LoopbackPort's.

#include "support/EventWait.h"
#include "support/LoopbackServer.h"

#include <chrono>
#include <string>

class ProbeServer : public LoopbackServer {
public:
    explicit ProbeServer(int port = 0) : LoopbackServer(port) {
        Answer(200);
        OnRequest(WakeEventLoop);
    }

    using LoopbackServer::Answer;
    // The status of the answers from now on, with a Location when not empty.
    void Answer(int status, const std::string& location = {}) {
        AnswerOthers({"probe answer", "text/plain", status, location});
    }

    // Runs the event loop until `count` requests have come in.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds bound) {
        return RunEventsUntil([&] { return RequestCount() >= count; }, bound);
    }
};
