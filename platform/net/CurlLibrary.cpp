#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>

namespace CurlLibrary {

void Initialise() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Never cleaned up: a name lookup may go on in libcurl's resolver
        // thread after its request has been aborted, so libcurl's state, and
        // libcurl itself, must outlive the add-in that loaded it.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Dl_info info;
        if (dladdr(reinterpret_cast<void*>(&curl_easy_init), &info) && info.dli_fname) {
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    });
}

}  // namespace CurlLibrary
