#pragma once
// A port on 127.0.0.1 where no HTTP answer ever comes, held while the object
// lives:
// - Refusing: bound, not listening; a connection is refused at once.
// - Silent: listening, never accepting; the system completes the connection
//   and the request waits unanswered for ever.

#include <string>

class LoopbackPort {
public:
    enum Kind { Refusing, Silent };

    explicit LoopbackPort(Kind kind);
    ~LoopbackPort();
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int Port() const { return FPort; }
    std::string Address() const { return AddressOf(FPort); }

    // "http://127.0.0.1:<port>"
    static std::string AddressOf(int port);

private:
    int FSocket;
    int FPort;
};
