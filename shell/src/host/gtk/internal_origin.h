#pragma once

#include <webkit2/webkit2.h>

#include "config/shell_config.h"
#include "desktop_shell.h"

namespace gearloom {

// Serves gearloom://localhost/: the packaged files, decompressed per request, and the raw-byte
// commands posted to /__ipc/<command>.
class InternalOrigin {
 public:
  InternalOrigin(const DesktopShell& shell, const ShellConfig& config);
  InternalOrigin(const InternalOrigin&) = delete;
  InternalOrigin& operator=(const InternalOrigin&) = delete;

  void registerWith(WebKitWebContext* context);

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);
  void serve(WebKitURISchemeRequest* request);
  void answerRawCommand(WebKitURISchemeRequest* request, std::string_view command);

  const DesktopShell& shell_;
  const ShellConfig& config_;
};

}  // namespace gearloom
