#pragma once
// libcurl's process-wide state: set up once, by whichever request comes
// first, on any thread, and kept for the life of the process.

namespace CurlLibrary {

void Initialise();

}  // namespace CurlLibrary
