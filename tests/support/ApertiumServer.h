#pragma once
// Apertium's APY server (Debian package apertium-apy) with the installed
// language pairs, started by a test as the translator starts its own
// (TApyEngine, with the launcher of the source tree): on a free port of
// 127.0.0.1 only, stopped with the object. The constructor returns once APY
// has said that it serves, not after a time.

#include <memory>
#include <string>

class TApyEngine;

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
    std::unique_ptr<TApyEngine> FEngine;
};
