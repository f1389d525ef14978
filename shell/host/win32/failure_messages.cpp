/*
 * Composes the texts shown when the web view cannot run, each in Chinese and then in English and
 * each naming the caller's product, and ends the program after one of them is shown. repairAdvice
 * and hresultText supply the parts that several texts share. endWithMessage is the only function
 * here that shows anything.
 */
#include "host/win32/failure_messages.h"

#include <cstdio>

#include "fatal.h"
#include "os/win32/wide_text.h"
#include "process_failures.h"

namespace gearloom {
namespace {

constexpr std::string_view kDownloadAddress =
    "https://developer.microsoft.com/microsoft-edge/webview2/";

// Chinese advice to repair the runtime in the settings or reinstall it from the download address,
// then reopen the product; setupFailedText and repeatedFailuresMessage both use it.
std::string repairAdvice(std::string_view productName) {
  const std::string product(productName);
  return "请在“设置 → 应用”中修复 Microsoft Edge WebView2 运行时，或从 " +
         std::string(kDownloadAddress) +
         " 重新安装“Evergreen Standalone Installer”（x64），然后重新打开 " + product + "。";
}

std::string hresultText(HRESULT result) {
  // Holds "0x", eight hex digits and the terminator, 11 characters; for example E_OUTOFMEMORY
  // becomes "0x8007000E" followed by the system's text for it.
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
  return std::string(code) + " " + systemErrorText(static_cast<DWORD>(result));
}

}  // namespace

void endWithMessage(HWND owner, std::string_view productName, std::string_view text,
                    std::string_view diagnostic) {
  // The box is modal, so fatalError runs only after the user dismisses it.
  MessageBoxW(owner, widen(text).c_str(), widen(productName).c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  fatalError(diagnostic);
}

std::string missingRuntimeText(std::string_view productName) {
  const std::string product(productName);
  return "无法启动 " + product +
         "：这台电脑缺少 Microsoft Edge WebView2 运行时。\n\n"
         "请从 " +
         std::string(kDownloadAddress) +
         " 下载并安装 "
         "“Evergreen Standalone Installer”（x64），然后重新打开 " +
         product +
         "。\n\n"
         "The Microsoft Edge WebView2 Runtime is missing. Install it from the address above, "
         "then start " +
         product + " again.";
}

std::string setupFailedText(std::string_view productName, std::string_view stepInChinese,
                            std::string_view stepInEnglish, HRESULT result) {
  const std::string product(productName);
  return "无法启动 " + product + "：" + std::string(stepInChinese) + "失败（" +
         hresultText(result) + "）。\n\n" + repairAdvice(productName) + "\n\n" + product +
         " could not start: " + std::string(stepInEnglish) + " failed (" + hresultText(result) +
         "). Repair the Microsoft Edge WebView2 Runtime under Settings → Apps, or reinstall it "
         "from the address above, then start " +
         product + " again.";
}

std::string repeatedFailuresMessage(std::string_view productName) {
  const std::string product(productName);
  // Starts with the text from repeatedFailuresText and adds the repair advice and an English
  // version.
  return repeatedFailuresText(productName) + "如果问题反复出现，" + repairAdvice(productName) +
         "\n\nThe web content of " + product +
         " stopped unexpectedly three times within a minute, so it closes now. If this happens "
         "again, repair or reinstall the Microsoft Edge WebView2 Runtime.";
}

}  // namespace gearloom
