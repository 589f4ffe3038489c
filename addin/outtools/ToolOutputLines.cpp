/*
 * Turns raw output bytes into decoded lines with the compiler's message read from each. Add and
 * Finish pass bytes through the splitter, and each line it yields is decoded and given to the sink
 * before the call returns. The static functions do the same work without the stream, for a caller
 * that holds raw lines and decodes only some.
 */
#include "addin/outtools/ToolOutputLines.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Utf8.h"
#include "platform/winapi/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the bytes hold UTF-8 that is not ASCII alone.
bool IsUtf8NotAscii(std::string_view bytes) {
    bool ascii = true;
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        char32_t code;
        const std::size_t length = Utf8::Sequence(bytes.substr(pos), code);
        // One malformed sequence decides for the whole line, as a line is converted in one
        // encoding or not at all.
        if (length == 0) {
            return false;
        }
        ascii = false;
        pos += length;
    }
    return !ascii;
}

// Control characters would move or hide what follows them in a view.
void ShowControls(std::string& text) {
    for (char& c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and pass for
        // controls.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            c = '?';
        }
    }
}

bool IsAbsolute(std::string_view file) {
    return file.starts_with('/');
}

}  // namespace

std::string TToolOutputLines::AsAnsi(std::string_view bytes) {
    return IsUtf8NotAscii(bytes) ? CodePage::Utf8ToAnsi(bytes) : std::string(bytes);
}

std::string TToolOutputLines::FolderPrefix(std::string folder) {
    // An empty folder stays empty: a "/" added to it would turn relative names into names under
    // the root.
    if (!folder.empty() && !folder.ends_with('/')) {
        folder += '/';
    }
    return folder;
}

TToolOutputLines::TToolOutputLines(std::string folder, TSink sink)
    : FFolder(FolderPrefix(std::move(folder))), FSink(std::move(sink)) {}

void TToolOutputLines::Add(std::string_view bytes) {
    // The line may view `bytes` or the splitter's own buffer and holds only during this call;
    // Decode copies it into strings.
    FSplitter.Add(bytes, [this](std::string_view line, std::size_t cut) {
        FSink(Decode(line, cut, FFolder));
    });
}

void TToolOutputLines::Finish() {
    FSplitter.Finish(
        [this](std::string_view line, std::size_t cut) { FSink(Decode(line, cut, FFolder)); });
}

bool TToolOutputLines::MayBeError(std::string_view bytes) {
    // The first letter is left out so that "Error" and "error" both match. A hit proves nothing:
    // "mirror.c" has "rror" too.
    return bytes.find("rror") != std::string_view::npos ||
           bytes.find("atal") != std::string_view::npos;
}

TToolLine TToolOutputLines::Decode(std::string_view bytes, std::size_t cut,
                                   const std::string& folder) {
    TToolLine line;
    DecodeInto(bytes, cut, folder, line);
    return line;
}

void TToolOutputLines::DecodeInto(std::string_view bytes, std::size_t cut,
                                  const std::string& folder, TToolLine& line) {
    // Removed before ShowControls, which would show the "\r" of a "\r\n" break as "?".
    if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    if (IsUtf8NotAscii(bytes)) {
        line.Text = CodePage::Utf8ToAnsi(bytes);
    } else {
        line.Text.assign(bytes);
    }
    ShowControls(line.Text);
    if (cut != 0) {
        line.Text += SysUtils::Format("…（此行过长，其后 %zu 字节未显示）", cut);
    }
    const TCompilerMessage message = TCompilerMessage::Parse(line.Text);
    line.Kind = message.Kind;
    // `line` may still hold an earlier result, so each field is set anew, also when no message is
    // found.
    line.File.clear();
    if (!message.File.empty()) {
        // With folder "/src/" the name "a.c" becomes "/src/a.c"; "/usr/a.h" stays as it is, and
        // with no folder the name stays relative.
        if (!IsAbsolute(message.File)) {
            line.File.assign(folder);
        }
        line.File.append(message.File);
    }
    line.Line = message.Line;
    line.Column = message.Column;
}
