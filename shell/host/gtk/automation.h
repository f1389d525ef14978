#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "config/shell_config.h"
#include "host/gtk/signal_connection.h"

namespace gearloom {

// Lets WebKitWebDriver drive the main window's web view. Only for a process started with
// --automation: the driver finds the application by the name in the capabilities' browserName.
class AutomationHook {
 public:
  AutomationHook(WebKitWebContext* context, const ShellConfig& config);
  AutomationHook(const AutomationHook&) = delete;
  AutomationHook& operator=(const AutomationHook&) = delete;

  // The view handed to every automation session; WebDriver's close of it closes the window.
  void drive(WebKitWebView* view, GtkWidget* window);

 private:
  static void onAutomationStarted(WebKitWebContext* context, WebKitAutomationSession* session,
                                  gpointer self);
  static WebKitWebView* onCreateWebView(WebKitAutomationSession* session, gpointer self);

  std::string applicationName_;
  std::string version_;
  WebKitWebView* view_ = nullptr;
  SignalConnection started_;
  std::vector<SignalConnection> sessions_;
};

}  // namespace gearloom
