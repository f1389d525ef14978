#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace gearloom {

// A GUI program's standard error is seen by no one: when the web view cannot run, the user is
// told in a message box what failed and what to do, and the program then ends abnormally with
// the diagnostic on standard error.
[[noreturn]] void endWithMessage(HWND owner, std::string_view productName, std::string_view text,
                                 std::string_view diagnostic);

// The system has no WebView2 runtime: where to get it.
std::string missingRuntimeText(std::string_view productName);
// A step of setting up the web view failed with `result`: repair or reinstall the runtime.
std::string setupFailedText(std::string_view productName, std::string_view stepInChinese,
                            std::string_view stepInEnglish, HRESULT result);
// The web view's processes failed too often.
std::string repeatedFailuresMessage(std::string_view productName);

}  // namespace gearloom
