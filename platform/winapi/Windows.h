#pragma once
// The handful of Windows types and constants the add-in and the installer use.

#include <cstdint>

class QWidget;
struct TIconImage;

// A window handle is the QWidget behind it; nullptr is no window.
using HWND = QWidget*;
// An icon made by ExtractIconExA (ShellIcons.h), owned by the caller until
// DestroyIcon; nullptr is no icon.
using HICON = TIconImage*;
using HINSTANCE = std::intptr_t;
using UINT = unsigned int;
using DWORD = std::uint32_t;

constexpr int SW_SHOWNORMAL = 1;

// A message box's type: one button set, one icon and one default button.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_ABORTRETRYIGNORE = 0x02;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_RETRYCANCEL = 0x05;
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

// The button a message box was answered with.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ShellExecuteA results at or below this value are errors.
constexpr HINSTANCE SE_ERR_LAST = 32;
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE SE_ERR_NOASSOC = 31;
