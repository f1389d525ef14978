#pragma once

#include <string>

#include "host/win32/com_ptr.h"
#include "host/win32/webview2.h"

namespace gearloom {

// The options the environment is created with: the runtime's own version as the version the
// host is compatible with (the runtime refuses options without one), and the internal origin's
// scheme, registered as secure, with an authority (gearloom://localhost), open to its own origin.
ComPtr<webview2::ICoreWebView2EnvironmentOptions> makeEnvironmentOptions(
    std::wstring runtimeVersion);

}  // namespace gearloom
