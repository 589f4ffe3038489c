#pragma once
// The translator lives in a library of its own, LsTranslator.so beside the
// add-in library, opened when the first translator window is: the network
// stack (libcurl) and CLD2 come with it, so a session that never translates
// never loads them. It stays open until the add-in unloads, whose unload
// then waits, bounded, for its monitors' workers.

#include <chrono>

namespace TranslatorLibrary {

// The library's file name, and the entry points it exports (C linkage).
inline constexpr const char* FileName = "LsTranslator.so";
inline constexpr const char* ShowEntry = "LsTranslatorShow";
inline constexpr const char* WaitEntry = "LsTranslatorWaitForWorkers";
using TShowEntry = void();
using TWaitEntry = bool(long long boundMs);

// Opens a new translator window, loading the library first. Raises
// Exception, with the loader's reason, when the library cannot be loaded.
void ShowTranslator();

// True once no worker of the translator's monitors runs any more, at the
// latest after `bound`; at once when the library was never loaded.
bool WaitForWorkers(std::chrono::milliseconds bound);

}  // namespace TranslatorLibrary
