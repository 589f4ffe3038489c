#pragma once
// How long a request may take: to connect, and for the whole exchange; and
// how large its answer may be. A server that accepts and never answers would
// otherwise hold the caller, the IDE's main thread, for ever, and one that
// answers without end would fill its memory. Past any limit a request fails
// like any failing request.

#include <chrono>
#include <cstddef>

struct THttpLimits {
    std::chrono::milliseconds Connect;
    std::chrono::milliseconds Request;
    std::size_t AnswerBytes;  // of the body, as it comes over the wire
};

namespace HttpLimits {

// What new request objects take: the build's limits (LS_CONNECT_TIMEOUT_MS,
// LS_REQUEST_TIMEOUT_MS, LS_MAX_ANSWER_BYTES), unless a test has set others.
THttpLimits Default();

// For tests, before they create clients; returns the limits in place before.
THttpLimits SetDefault(const THttpLimits& limits);

}  // namespace HttpLimits
