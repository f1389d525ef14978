#pragma once

#include <webkit2/webkit2.h>

#include "bridge/command_bridge.h"
#include "config/shell_config.h"

namespace gearloom {

// Serves gearloom://localhost/: the packaged files, decompressed per request, and the raw-byte
// commands posted to /__ipc/<command>.
class InternalOrigin {
 public:
  InternalOrigin(const CommandBridge& bridge, const ShellConfig& config);
  InternalOrigin(const InternalOrigin&) = delete;
  InternalOrigin& operator=(const InternalOrigin&) = delete;

  void registerWith(WebKitWebContext* context);

 private:
  static void onRequest(WebKitURISchemeRequest* request, gpointer self);
  void serve(WebKitURISchemeRequest* request);
  void answerRawCommand(WebKitURISchemeRequest* request, std::string_view command);

  const CommandBridge& bridge_;
  const ShellConfig& config_;
};

}  // namespace gearloom
