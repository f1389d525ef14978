#pragma once

#include <webkit2/webkit2.h>

#include <optional>

#include "desktop_shell.h"
#include "host/gtk/signal_connection.h"

namespace gearloom {

// The script world in which the handler exists; only the top frame's relay runs in it.
inline constexpr char kBridgeWorld[] = "gearloom-bridge";

// Answers `invoke` calls posted to the script-message handler `gearloom` of the shell's own script
// world, which only the relay in the top frame reaches.
class ScriptMessageBridge {
 public:
  explicit ScriptMessageBridge(const DesktopShell& shell);
  ScriptMessageBridge(const ScriptMessageBridge&) = delete;
  ScriptMessageBridge& operator=(const ScriptMessageBridge&) = delete;

  // Registers the handler on the view's content manager; `view` identifies every caller.
  void attach(WebKitUserContentManager* manager, WebKitWebView* view);

 private:
  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self);
  void answer(JSCValue* value, WebKitScriptMessageReply* reply);

  const DesktopShell& shell_;
  WebKitWebView* view_ = nullptr;
  std::optional<SignalConnection> messages_;
};

}  // namespace gearloom
