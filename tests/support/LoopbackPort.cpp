/*
 * Takes a loopback port by binding a socket and keeping it open until destruction.
 */
#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LoopbackPort::LoopbackPort(Kind kind) : FSocket(::socket(AF_INET, SOCK_STREAM, 0)), FPort(0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // sin_port is still 0 here, so bind lets the system choose a free port and getsockname reads
    // back which one.
    if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (kind == Silent && ::listen(FSocket, 16) != 0)) {
        // The destructor does not run when the constructor throws.
        if (FSocket >= 0) {
            ::close(FSocket);
        }
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    FPort = ntohs(address.sin_port);
}

LoopbackPort::~LoopbackPort() {
    ::close(FSocket);
}

std::string LoopbackPort::AddressOf(int port) {
    return "http://127.0.0.1:" + std::to_string(port);
}
