#pragma once
// The Windows internet functions the connectivity probe calls, over libcurl.
// Handles are entries of a process-wide table, as on Windows: closing one
// from another thread aborts a request under way on it, and a closed handle
// only makes later calls fail.

#include "platform/winapi/Windows.h"

using HINTERNET = void*;
using BOOL = int;
using DWORD_PTR = std::uintptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;

constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;

// TRUE with LAN when a network interface other than loopback is up; a
// point-to-point link (ppp) counts as a modem.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

// PRECONFIG takes the proxy from the usual environment variables
// (http_proxy, https_proxy, all_proxy, no_proxy); DIRECT uses none.
HINTERNET InternetOpenA(const char* agent, DWORD accessType, const char* proxy,
                        const char* proxyBypass, DWORD flags);

// The connect and receive timeouts, in ms, as a 4-byte value.
BOOL InternetSetOptionA(HINTERNET internet, DWORD option, const void* buffer, DWORD length);

// Sends a GET and returns once the answer's headers are in, whatever its
// status; nothing of the body is read. Fails when no answer came within the
// connect timeout plus the receive timeout, or when the handle is closed
// meanwhile. Without NO_AUTO_REDIRECT redirects are followed.
HINTERNET InternetOpenUrlA(HINTERNET internet, const char* url, const char* headers,
                           DWORD headersLength, DWORD flags, DWORD_PTR context);

// Closing a session also closes the handles opened through it.
BOOL InternetCloseHandle(HINTERNET internet);
