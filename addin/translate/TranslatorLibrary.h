#pragma once
// The translator lives in a library of its own, LsTranslator.so beside the
// add-in library, opened when the first translator window is: the network
// stack (libcurl) and CLD2 come with it, so a session that never translates
// never loads them. It stays open until the add-in unloads, whose unload
// then waits, bounded, for its monitors' workers.

#include <chrono>
#include <memory>
#include <string>

// The editor's selection a translator window opens with: the add-in reads
// it, the window writes its result over it. Neither call raises.
class TTranslatorSelection {
public:
    virtual ~TTranslatorSelection() = default;
    // ANSI; lines end in CR LF.
    virtual const std::string& Text() const = 0;
    // Writes `text` (ANSI) in its place as one undo step. False, and nothing
    // written, when that text changed meanwhile or its editor closed.
    virtual bool Replace(const std::string& text) = 0;
};

namespace TranslatorLibrary {

// The library's file name, and the entry points it exports (C linkage).
inline constexpr const char* FileName = "LsTranslator.so";
inline constexpr const char* ShowEntry = "LsTranslatorShow";
inline constexpr const char* WaitEntry = "LsTranslatorWaitForWorkers";
// The window takes the selection, which may be null.
using TShowEntry = void(TTranslatorSelection* selection);
using TWaitEntry = bool(long long boundMs);

// Opens a new translator window, loading the library first; with a
// selection, on its text. Raises Exception, with the loader's reason, when
// the library cannot be loaded.
void ShowTranslator(std::unique_ptr<TTranslatorSelection> selection = nullptr);

// True once no worker of the translator's monitors runs any more, at the
// latest after `bound`; at once when the library was never loaded.
bool WaitForWorkers(std::chrono::milliseconds bound);

}  // namespace TranslatorLibrary
