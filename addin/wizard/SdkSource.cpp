#include "addin/wizard/SdkSource.h"

#include "addin/ide/BuildProfile.h"
#include "platform/rtl/AnsiText.h"
#include "platform/winapi/Resources.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr std::size_t kBoxInside = 55;
constexpr std::size_t kBoxIndent = 7;
constexpr std::size_t kMaxLiteralElements = 255;
constexpr const char* kCopyright = "版权所有 (C) 青岚";
// Windows picks the position and size of a window given this for all four.
constexpr const char* kDefaultPosition = "CW_USEDEFAULT";

// A line of the comment box at the head of a program, 57 bytes: "{", the
// inside, "}". A text is indented and padded with blanks.
std::string BoxStars() {
    return "{" + std::string(kBoxInside, '*') + "}";
}

std::string BoxText(std::string_view text) {
    std::string inside =
        text.empty() ? std::string() : std::string(kBoxIndent, ' ') + std::string(text);
    inside.resize(kBoxInside, ' ');
    return "{" + inside + "}";
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + kCrLf;
    }
    return text;
}

// What goes between the quotes of the template's Pascal string literal: a
// quote doubled, every other byte as it is (a trail byte of GBK is never a
// quote). Delphi 7 and 2007 take at most 255 characters in a literal, so a
// longer text closes it every 255 (never inside a GBK character) and goes on
// in the next, joined by '+' at the start of a line of its own: no line then
// passes 1,023 bytes.
std::string PascalStringContents(const std::string& text) {
    std::string contents;
    std::size_t elements = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = AnsiText::CharSize(text, at);
        if (elements + size > kMaxLiteralElements) {
            contents += std::string("'") + kCrLf + "  +'";
            elements = 0;
        }
        for (const char c : text.substr(at, size)) {
            contents += c;
            if (c == '\'') {
                contents += '\'';
            }
        }
        elements += size;
        at += size;
    }
    return contents;
}

// The texts of left, top, width and height.
std::array<std::string, 4> PositionTexts(const SdkSource::TWindowSettings& window) {
    if (window.Top == window.Left && window.Top == window.Height && window.Height == window.Width) {
        return {kDefaultPosition, kDefaultPosition, kDefaultPosition, kDefaultPosition};
    }
    return {std::to_string(window.Left), std::to_string(window.Top), std::to_string(window.Width),
            std::to_string(window.Height)};
}

// Format with string arguments only: "%s" takes the next value, "%%" is a
// percent sign, and nothing else may follow a "%".
std::string FormatStrings(const std::string& format, const std::vector<std::string>& values) {
    std::string result;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') {
            result += format[at];
            continue;
        }
        const char directive = at + 1 < format.size() ? format[++at] : '\0';
        if (directive == '%') {
            result += '%';
        } else if (directive == 's' && next < values.size()) {
            result += values[next++];
        } else {
            throw EConvertError("Format '" + format.substr(0, 40) +
                                "...' invalid or incompatible with argument");
        }
    }
    return result;
}

}  // namespace

namespace SdkSource {

std::string LoadTemplate() {
    const auto data = Resources::Find(BuildProfile::kLibraryName, "SDKModule", "txt");
    if (!data) {
        throw EResNotFound("Resource SDKModule not found");
    }
    // Read as a string list reads it: lines end at CR, LF or CR LF.
    std::string text;
    const std::string_view bytes(data->constData(), data->size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        text.append(bytes.substr(at, end - at)).append(kCrLf);
        if (end == std::string_view::npos) {
            break;
        }
        at = end + (bytes.compare(end, 2, kCrLf) == 0 ? 2 : 1);
    }
    return text;
}

std::string EmptyProjectText(const std::string& projectName) {
    return Lines({BoxStars(), BoxText(""), BoxText("空工程模板"), BoxText("Win32 SDK模板"),
                  BoxText(kCopyright), BoxText(""), BoxStars(), "program " + projectName + ";",
                  "uses", "  WIndows,messages;", "", "procedure WinMain(HthisInstance: LongInt);",
                  "begin", "", "end;", "", "begin", "  WinMain(Hinstance);"}) +
           "end.";
}

void ApplyDefaults(TWindowSettings& window) {
    if (SysUtils::Trim(window.Title).empty()) {
        window.Title = kDefaultTitle;
    }
    if (SysUtils::Trim(window.ClassName).empty()) {
        window.ClassName = kDefaultClassName;
    }
}

std::string HelloWorldText(const std::string& sourceTemplate, const std::string& projectName,
                           const TWindowSettings& window) {
    const std::array<std::string, 4> position = PositionTexts(window);
    return FormatStrings(sourceTemplate, {projectName, PascalStringContents(window.ClassName),
                                          PascalStringContents(window.Title), position[0],
                                          position[1], position[2], position[3]});
}

std::string ProjectText(const std::string& sourceTemplate, const std::string& projectName,
                        const TProjectSettings& settings) {
    if (settings.EmptyProject) {
        return EmptyProjectText(projectName);
    }
    TWindowSettings window = settings.Window;
    ApplyDefaults(window);
    return HelloWorldText(sourceTemplate, projectName, window);
}

}  // namespace SdkSource
