#include "host/win32/runtime_locator.h"

#include <windows.h>

#include <filesystem>
#include <optional>

#include "os/platform_file.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

// The Evergreen runtime's client id in EdgeUpdate; its ClientState names the runtime's folder.
constexpr wchar_t kClientStateKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kRuntimeFolderValue[] = L"EBWebView";
// The 32-bit registry view, where the machine-wide runtime registers itself.
constexpr DWORD kThirtyTwoBitView = 0x00020000;  // RRF_SUBKEY_WOW6432KEY

std::optional<std::wstring> registeredFolder(HKEY root) {
  DWORD size = 0;
  const DWORD flags = RRF_RT_REG_SZ | kThirtyTwoBitView;
  if (RegGetValueW(root, kClientStateKey, kRuntimeFolderValue, flags, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < sizeof(wchar_t)) {
    return std::nullopt;
  }
  std::wstring folder(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, kClientStateKey, kRuntimeFolderValue, flags, nullptr, folder.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  folder.resize(wcsnlen(folder.c_str(), folder.size()));
  return folder;
}

Result<WebViewRuntime> loadFrom(const std::filesystem::path& folder) {
  const auto library = folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
  // Its own folder first, for the libraries it depends on.
  const HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return Failure{utf8Text(library) + ": " + systemErrorText(GetLastError())};
  const FARPROC entry = GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal");
  if (!entry) return Failure{utf8Text(library) + ": " + systemErrorText(GetLastError())};
  return WebViewRuntime{
      .createEnvironment = reinterpret_cast<webview2::CreateWebViewEnvironmentWithOptionsInternal>(
          reinterpret_cast<void*>(entry)),
      .version = folder.filename().wstring(),
  };
}

}  // namespace

Result<WebViewRuntime> loadInstalledRuntime() {
  std::optional<Failure> lastFailure;
  for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    const auto folder = registeredFolder(root);
    if (!folder) continue;
    auto runtime = loadFrom(*folder);
    if (runtime) return runtime;
    lastFailure = runtime.failure();
  }
  if (lastFailure) return *lastFailure;
  return Failure{"the Microsoft Edge WebView2 runtime is not installed"};
}

}  // namespace gearloom
