#pragma once

#include <string_view>

namespace gearloom {

// The shell serves the interface from its own origin. The host is pinned because the page's
// persistent storage is keyed by origin.
inline constexpr std::string_view kInternalScheme = "gearloom";
inline constexpr std::string_view kInternalOrigin = "gearloom://localhost";
inline constexpr std::string_view kEntryDocumentUrl = "gearloom://localhost/index.html";
// Raw-byte commands arrive as POST requests below this path of the internal origin.
inline constexpr std::string_view kRawCommandPath = "/__ipc/";

// True for an address of the internal origin, i.e. a page served from the packaged files.
inline bool isPackagedPage(std::string_view uri) {
  return uri.starts_with(kInternalOrigin) && uri.substr(kInternalOrigin.size()).starts_with('/');
}

// What a raw-byte command that carries neither Origin nor Referer is taken for. WebKitGTK always
// sends one of them. Whether WebView2 passes them to the host's request handler is not
// documented, so there such a request is left to the token and the web view's current top
// document, which every call is checked against anyway; a foreign Origin is refused everywhere.
enum class HeaderlessRequests { refused, leftToTheToken };

// A raw-byte command must come from a page of the internal origin. Custom-scheme requests get no
// CORS preflight, so the handler checks this itself: Origin when present, Referer otherwise.
inline bool comesFromInternalOrigin(const char* origin, const char* referer,
                                    HeaderlessRequests headerless = HeaderlessRequests::refused) {
  if (origin) return std::string_view(origin) == kInternalOrigin;
  if (referer) return isPackagedPage(referer);
  return headerless == HeaderlessRequests::leftToTheToken;
}

}  // namespace gearloom
