#pragma once
// libcurl's process-wide state: set up once, by whichever request comes
// first, on any thread, and released when this library is unloaded.

namespace CurlLibrary {

void Initialise();

}  // namespace CurlLibrary
