#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace gearloom {

// Windows speaks UTF-16; the shared code speaks UTF-8. Invalid input is replaced, never dropped.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's own description of a Win32 error code or HRESULT, in UTF-8, one line.
std::string systemErrorText(DWORD error);

}  // namespace gearloom
