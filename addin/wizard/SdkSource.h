#pragma once
// The source texts the Win32 SDK project wizard generates: the empty
// project's skeleton and the "Hello World" program filled into the library's
// template SDKMODULE. Texts are GBK with CR LF line breaks.

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <string>
#include <vector>

LS_DECLARE_EXCEPTION(EResNotFound, Exception);

namespace SdkSource {

// The main window of the "Hello World" program.
struct TWindowSettings {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string Title;
    std::string ClassName;
};

// The wizard's answers: the kind of program and, for "Hello World", its
// main window.
struct TProjectSettings {
    bool EmptyProject = false;
    TWindowSettings Window;
};

// Used for a title or class name that is blank.
inline constexpr const char* kDefaultTitle = "测试窗口标题";
inline constexpr const char* kDefaultClassName = "LsWindow";

// The template resource of this library, every line ending in CR LF. Raises
// EResNotFound when the library has none.
std::string LoadTemplate();

// The empty program: a box, "program <name>;" and an empty WinMain; no line
// break after the final "end.".
std::string EmptyProjectText(const std::string& projectName);

// Blank title and class name replaced by their defaults, in `window` itself.
void ApplyDefaults(TWindowSettings& window);

// The template's seven "%s" filled with the project name, the class name and
// the title (as the contents of Pascal string literals) and the window's
// position and size. Raises EConvertError for any other directive and for a
// "%s" too many.
std::string HelloWorldText(const std::string& sourceTemplate, const std::string& projectName,
                           const TWindowSettings& window);

// The program `settings` ask for: the empty program, or the "Hello World"
// program with blank title and class name taking their defaults.
std::string ProjectText(const std::string& sourceTemplate, const std::string& projectName,
                        const TProjectSettings& settings);

}  // namespace SdkSource
