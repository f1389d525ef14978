/*
 * Finds a WebView2 runtime folder and loads its browser library. systemRuntimeSearch gathers the
 * places to look: the environment variable, the program's folder, the machine and user registry
 * keys and their install roots. locateRuntime checks them in a fixed order and takes the first
 * folder that holds the x64 library. loadRuntime loads that library and resolves the entry point
 * that creates environments, along with the runtime's version. loadInstalledRuntime chains the
 * three steps and passes any failure on.
 */
#include "host/win32/runtime_locator.h"

#include <shlobj.h>

#include <array>
#include <cwchar>
#include <system_error>
#include <vector>

#include "os/platform_file.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

// When set, this variable alone decides: a folder without the runtime is a failure, with no
// fallback to other places.
constexpr wchar_t kFolderVariable[] = L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
// A runtime shipped beside the executable, the first candidate when the variable is unset.
constexpr wchar_t kShippedFolder[] = L"WebView2Runtime";
// The Evergreen runtime's client id in EdgeUpdate.
constexpr wchar_t kClientStateKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kClientsKey[] =
    L"SOFTWARE\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr wchar_t kFolderValue[] = L"EBWebView";
constexpr wchar_t kVersionValue[] = L"pv";
// The 32-bit registry view, where the machine-wide runtime registers itself.
constexpr DWORD kThirtyTwoBitView = 0x00020000;  // RRF_SUBKEY_WOW6432KEY

// Only the x64 library is looked for.
std::filesystem::path libraryIn(const std::filesystem::path& folder) {
  return folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
}

bool holdsRuntime(const std::filesystem::path& folder) {
  std::error_code ignored;
  // An empty path never holds the runtime, and a filesystem error counts as not found.
  return !folder.empty() && std::filesystem::is_regular_file(libraryIn(folder), ignored);
}

std::optional<std::wstring> registryText(HKEY root, const wchar_t* key, const wchar_t* value,
                                         DWORD view) {
  DWORD size = 0;
  const DWORD flags = RRF_RT_REG_SZ | view;
  // With no buffer, the first call answers the size in bytes including the terminator; less than
  // one wide character means there is nothing usable.
  if (RegGetValueW(root, key, value, flags, nullptr, nullptr, &size) != ERROR_SUCCESS ||
      size < sizeof(wchar_t)) {
    return std::nullopt;
  }
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(root, key, value, flags, nullptr, text.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Cuts at the first terminator, dropping the one counted in size: "1.0" comes as 8 bytes, a
  // 4-character string, trimmed to 3.
  text.resize(wcsnlen(text.c_str(), text.size()));
  if (text.empty()) return std::nullopt;
  return text;
}

// One installation of the Evergreen runtime (per machine or per user): its registered folder,
// else the folder of its registered version.
std::vector<std::filesystem::path> evergreenFolders(HKEY root, DWORD view,
                                                    const std::filesystem::path& installRoot) {
  std::vector<std::filesystem::path> folders;
  if (const auto folder = registryText(root, kClientStateKey, kFolderValue, view)) {
    folders.emplace_back(*folder);
  }
  const auto version = registryText(root, kClientsKey, kVersionValue, view);
  // A version of all zeros is not taken as an installed version.
  if (version && *version != L"0.0.0.0" && !installRoot.empty()) {
    folders.push_back(installRoot / L"Microsoft" / L"EdgeWebView" / L"Application" / *version);
  }
  return folders;
}

std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  // On failure path stays null, which CoTaskMemFree accepts, and the empty folder is then skipped
  // by evergreenFolders and holdsRuntime.
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

std::optional<std::filesystem::path> environmentFolder() {
  const DWORD size = GetEnvironmentVariableW(kFolderVariable, nullptr, 0);
  // With no buffer, the call answers the size including the terminator: 0 when the variable is
  // unset and 1 when it is empty, and both count as unset.
  if (size <= 1) return std::nullopt;
  std::wstring folder(size, L'\0');
  // The second call answers the length without the terminator, which trims the string.
  folder.resize(GetEnvironmentVariableW(kFolderVariable, folder.data(), size));
  if (folder.empty()) return std::nullopt;
  return std::filesystem::path(folder);
}

std::filesystem::path programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A truncated path fills the buffer exactly, so a length equal to the size means another try
    // with twice the room, for example 260 and then 520.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return std::filesystem::path(path).parent_path();
    }
    path.resize(path.size() * 2);
  }
}

// The file version of the runtime library, which is the runtime's version.
std::optional<std::wstring> fileVersion(const std::filesystem::path& library) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(library.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<std::byte> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!GetFileVersionInfoW(library.c_str(), 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
      length < sizeof *info) {
    return std::nullopt;
  }
  return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
         std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(info->dwFileVersionLS));
}

}  // namespace

RuntimeSearch systemRuntimeSearch() {
  return RuntimeSearch{
      .environmentFolder = environmentFolder(),
      .programFolder = programFolder(),
      .machineKeys = HKEY_LOCAL_MACHINE,
      .machineInstallRoot = knownFolder(FOLDERID_ProgramFilesX86),
      .userKeys = HKEY_CURRENT_USER,
      .userInstallRoot = knownFolder(FOLDERID_LocalAppData),
  };
}

Result<std::filesystem::path> locateRuntime(const RuntimeSearch& search) {
  if (search.environmentFolder) {
    if (holdsRuntime(*search.environmentFolder)) return *search.environmentFolder;
    return Failure{"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER names " +
                   utf8Text(*search.environmentFolder) + ", which holds no WebView2 runtime"};
  }
  // Order: the shipped folder, then the machine-wide install in the 32-bit view, then the per-user
  // install in the default view.
  std::vector<std::filesystem::path> candidates{search.programFolder / kShippedFolder};
  for (auto&& folder :
       evergreenFolders(search.machineKeys, kThirtyTwoBitView, search.machineInstallRoot)) {
    candidates.push_back(std::move(folder));
  }
  for (auto&& folder : evergreenFolders(search.userKeys, 0, search.userInstallRoot)) {
    candidates.push_back(std::move(folder));
  }
  for (const auto& folder : candidates) {
    if (holdsRuntime(folder)) return folder;
  }
  return Failure{"the Microsoft Edge WebView2 runtime is not installed"};
}

Result<WebViewRuntime> loadRuntime(const std::filesystem::path& folder) {
  const auto library = libraryIn(folder);
  // Its own folder first, for the libraries it depends on.
  const HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return Failure{utf8Text(library) + ": " + systemErrorText(GetLastError())};
  // The entry point is looked up by name in the loaded library.
  const FARPROC entry = GetProcAddress(module, "CreateWebViewEnvironmentWithOptionsInternal");
  if (!entry) return Failure{utf8Text(library) + ": " + systemErrorText(GetLastError())};
  // Without readable version information, the folder's name stands as the version, which for a
  // versioned install folder is the version itself.
  return WebViewRuntime{
      .createEnvironment = reinterpret_cast<webview2::CreateWebViewEnvironmentWithOptionsInternal>(
          reinterpret_cast<void*>(entry)),
      .version = fileVersion(library).value_or(folder.filename().wstring()),
  };
}

Result<WebViewRuntime> loadInstalledRuntime() {
  const auto folder = locateRuntime(systemRuntimeSearch());
  // The search's failure is passed on unchanged.
  if (!folder) return folder.failure();
  return loadRuntime(*folder);
}

}  // namespace gearloom
