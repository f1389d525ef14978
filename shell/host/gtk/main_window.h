#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "host/gtk/script_message_bridge.h"
#include "host/gtk/signal_connection.h"
#include "process_failures.h"

namespace gearloom {

// One top-level window with its web view, created from its WindowSettings and showing its
// packaged document. GTK owns the widgets; closing the window destroys them. A crashed web
// process reloads the document, unless it crashes too often: then the program ends with a
// message.
class MainWindow {
 public:
  MainWindow(WebKitWebContext* context, const DesktopShell& shell, const ShellConfig& config,
             const WindowSettings& settings, bool controlledByAutomation);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWidget* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  static void onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer self);
  void endWithMessage();

  ScriptMessageBridge messages_;
  std::string productName_;
  std::string url_;
  ProcessFailures failures_;
  GtkWidget* window_;
  WebKitWebView* view_;
  std::optional<SignalConnection> terminated_;
};

}  // namespace gearloom
