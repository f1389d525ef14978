/*
 * Turns on WebDriver automation for a context and answers its sessions. At each session start it
 * reports the product name in lower case and the version split into major, minor and micro. It
 * then hands the view given to drive to every create-web-view request. A session that asks for a
 * view before drive has been called receives null.
 */
#include "host/gtk/automation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace gearloom {
namespace {

std::string lowerCase(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

AutomationHook::AutomationHook(WebKitWebContext* context, const ShellConfig& config)
    : applicationName_(lowerCase(config.productName)),
      version_(config.version),
      started_(context, "automation-started", G_CALLBACK(&AutomationHook::onAutomationStarted),
               this) {
  webkit_web_context_set_automation_allowed(context, TRUE);
}

void AutomationHook::drive(WebKitWebView* view, GtkWidget* window) {
  view_ = view;
  // Swapped so that gtk_widget_destroy receives the window, not the view, when WebDriver closes
  // the view.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
}

void AutomationHook::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session,
                                         gpointer self) {
  auto* hook = static_cast<AutomationHook*>(self);
  unsigned major = 0, minor = 0, micro = 0;
  // Parts that are missing or not numbers stay 0: "2.5" gives 2.5.0 and "beta" gives 0.0.0.
  std::sscanf(hook->version_.c_str(), "%u.%u.%u", &major, &minor, &micro);
  const GPtr<WebKitApplicationInfo> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), hook->applicationName_.c_str());
  webkit_application_info_set_version(info.get(), major, minor, micro);
  webkit_automation_session_set_application_info(session, info.get());
  // Stored so the connection lives as long as the hook; each started session adds one entry.
  hook->sessions_.emplace_back(session, "create-web-view",
                               G_CALLBACK(&AutomationHook::onCreateWebView), self);
}

WebKitWebView* AutomationHook::onCreateWebView(WebKitAutomationSession*, gpointer self) {
  return static_cast<AutomationHook*>(self)->view_;
}

}  // namespace gearloom
