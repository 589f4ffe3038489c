#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>

namespace {

// libcurl counts its initialisations, so this pair leaves alone any other
// user of libcurl in the process.
class GlobalState {
public:
    GlobalState() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalState() { curl_global_cleanup(); }
    GlobalState(const GlobalState&) = delete;
    GlobalState& operator=(const GlobalState&) = delete;
};

}  // namespace

namespace CurlLibrary {

void Initialise() {
    static const GlobalState state;
}

}  // namespace CurlLibrary
