#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "host/win32/webview2.h"
#include "result.h"

namespace gearloom {

// Where the WebView2 runtime is looked for. A runtime folder is one that holds
// EBWebView\x64\EmbeddedBrowserWebView.dll; the first of these that does is used:
//
// 1. The folder named by the environment variable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER. When the
//    variable is set (not empty) nothing else is looked at, as Microsoft's own loader does: a
//    folder without the runtime is then a missing runtime.
// 2. WebView2Runtime\ beside gearloom.exe: a fixed-version runtime shipped with the program.
// 3. The Evergreen runtime installed per machine, in HKEY_LOCAL_MACHINE's 32-bit view:
//    a. SOFTWARE\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5},
//       string value EBWebView: the runtime folder itself;
//    b. else SOFTWARE\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5},
//       string value pv: the installed version (empty or 0.0.0.0 means none), whose folder is
//       %ProgramFiles(x86)%\Microsoft\EdgeWebView\Application\<pv>.
// 4. The Evergreen runtime installed per user: the same two values under HKEY_CURRENT_USER, the
//    version's folder being %LOCALAPPDATA%\Microsoft\EdgeWebView\Application\<pv>.
// A registered folder that no longer holds the runtime is passed over.
struct RuntimeSearch {
  std::optional<std::filesystem::path> environmentFolder;  // step 1, when the variable is set
  std::filesystem::path programFolder;                     // the folder of gearloom.exe
  HKEY machineKeys;                                        // HKEY_LOCAL_MACHINE
  std::filesystem::path machineInstallRoot;                // %ProgramFiles(x86)%
  HKEY userKeys;                                           // HKEY_CURRENT_USER
  std::filesystem::path userInstallRoot;                   // %LOCALAPPDATA%
};

// The search on this machine, for this process and user.
RuntimeSearch systemRuntimeSearch();

// The runtime folder the search finds, or why there is none.
Result<std::filesystem::path> locateRuntime(const RuntimeSearch& search);

// The runtime, loaded into the process for its whole life.
struct WebViewRuntime {
  webview2::CreateWebViewEnvironmentWithOptionsInternal createEnvironment;
  std::wstring version;  // e.g. 131.0.2903.70: the runtime library's file version
};

// Loads the runtime of a folder that locateRuntime found.
Result<WebViewRuntime> loadRuntime(const std::filesystem::path& folder);

// The runtime of this machine: located by the search above, then loaded.
Result<WebViewRuntime> loadInstalledRuntime();

}  // namespace gearloom
