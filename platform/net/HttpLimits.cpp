/*
 * Holds one set of limits for the whole process, filled with the build's values on first use.
 * SetDefault swaps it and returns the old set for restoring.
 */
#include "platform/net/HttpLimits.h"

#include <utility>

namespace {

THttpLimits& Current() {
    static THttpLimits limits{std::chrono::milliseconds(LS_CONNECT_TIMEOUT_MS),
                              std::chrono::milliseconds(LS_REQUEST_TIMEOUT_MS),
                              LS_MAX_ANSWER_BYTES};
    return limits;
}

}  // namespace

namespace HttpLimits {

THttpLimits Default() {
    return Current();
}

THttpLimits SetDefault(const THttpLimits& limits) {
    return std::exchange(Current(), limits);
}

}  // namespace HttpLimits
