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

TToolOutputLines::TToolOutputLines(std::string folder, TSink sink)
    : FFolder(std::move(folder)), FSink(std::move(sink)) {
    if (!FFolder.empty() && !FFolder.ends_with('/')) {
        FFolder += '/';
    }
}

void TToolOutputLines::Add(std::string_view bytes) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        const std::size_t end =
            found ? static_cast<const char*>(found) - bytes.data() : bytes.size();
        const std::string_view piece = bytes.substr(0, end);
        if (FPartial.empty() && FCut == 0 && found) {
            Emit(piece);
        } else {
            const std::size_t room = kMaxLineBytes - std::min(FPartial.size(), kMaxLineBytes);
            FPartial.append(piece.substr(0, room));
            FCut += piece.size() - std::min(piece.size(), room);
            if (found) {
                Emit(FPartial);
                FPartial.clear();
            }
        }
        if (!found) {
            return;
        }
        bytes.remove_prefix(end + 1);
    }
}

void TToolOutputLines::Finish() {
    if (!FPartial.empty() || FCut != 0) {
        Emit(FPartial);
        FPartial.clear();
    }
}

void TToolOutputLines::Emit(std::string_view bytes) {
    if (bytes.size() > kMaxLineBytes) {
        FCut += bytes.size() - kMaxLineBytes;
        bytes = bytes.substr(0, kMaxLineBytes);
    }
    if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    TToolLine line;
    line.Text = AsAnsi(bytes);
    ShowControls(line.Text);
    if (FCut != 0) {
        line.Text += SysUtils::Format("…（此行过长，其后 %zu 字节未显示）", FCut);
        FCut = 0;
    }
    const TCompilerMessage message = TCompilerMessage::Parse(line.Text);
    line.Kind = message.Kind;
    if (!message.File.empty()) {
        line.File = IsAbsolute(message.File) ? std::string(message.File)
                                             : FFolder + std::string(message.File);
    }
    line.Line = message.Line;
    line.Column = message.Column;
    FSink(std::move(line));
}
