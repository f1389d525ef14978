#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "host/gtk/script_message_bridge.h"

namespace gearloom {

// One top-level window with its web view, created from its WindowSettings and showing its
// packaged document. GTK owns the widgets; closing the window destroys them.
class MainWindow {
 public:
  MainWindow(WebKitWebContext* context, const DesktopShell& shell, const ShellConfig& config,
             const WindowSettings& settings, bool controlledByAutomation);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWidget* window() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  ScriptMessageBridge messages_;
  GtkWidget* window_;
  WebKitWebView* view_;
};

}  // namespace gearloom
