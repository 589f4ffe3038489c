#pragma once
// How long a request may take: to connect, and for the whole exchange. A
// server that accepts and never answers would otherwise hold the caller,
// the IDE's main thread, for ever. Past either limit a request fails like
// any failing request.

#include <chrono>

struct THttpLimits {
    std::chrono::milliseconds Connect;
    std::chrono::milliseconds Request;
};

namespace HttpLimits {

// What new request objects take: the build's limits (LS_CONNECT_TIMEOUT_MS,
// LS_REQUEST_TIMEOUT_MS), unless a test has set others.
THttpLimits Default();

// For tests, before they create clients; returns the limits in place before.
THttpLimits SetDefault(const THttpLimits& limits);

}  // namespace HttpLimits
