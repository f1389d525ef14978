#pragma once

#include <string>

#include "host/win32/webview2.h"
#include "result.h"

namespace gearloom {

// The installed WebView2 runtime, loaded into the process for its whole life.
struct WebViewRuntime {
  webview2::CreateWebViewEnvironmentWithOptionsInternal createEnvironment;
  std::wstring version;  // e.g. 131.0.2903.70, the name of the runtime's folder
};

// Finds the runtime through its EdgeUpdate registration (per machine, then per user) and loads
// its EmbeddedBrowserWebView.dll. Fails when no runtime is installed or it cannot be loaded.
Result<WebViewRuntime> loadInstalledRuntime();

}  // namespace gearloom
