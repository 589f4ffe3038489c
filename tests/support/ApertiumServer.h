#pragma once
// Apertium's APY server (Debian package apertium-apy) with the installed
// language pairs, started by a test on a free loopback port, listening on
// 127.0.0.1 only (scripts/apertium-apy-loopback), and stopped with the
// object. It tells when it serves through the systemd notification protocol:
// the test waits for that message, not for a time.

#include <sys/types.h>
#include <string>

class ApertiumServer {
public:
    // Whether apertium-apy and the English-Spanish pair are installed.
    static bool Installed();

    // Throws std::runtime_error when the server does not come up.
    ApertiumServer();
    ~ApertiumServer();
    ApertiumServer(const ApertiumServer&) = delete;
    ApertiumServer& operator=(const ApertiumServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Address() const;

private:
    void Stop();

    int FPort;
    pid_t FProcess;
};
