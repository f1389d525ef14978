/*
 * Refuses every navigation whose address is neither a packaged page nor an about: document, by
 * answering the view's decide-policy signal before WebKit's default handling.
 */
#include "host/gtk/navigation_policy.h"

#include <string_view>

#include "bridge/origin_policy.h"

namespace gearloom {
namespace {

bool mayShow(std::string_view uri) {
  return isPackagedPage(uri) || uri.starts_with("about:");
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  // Returning FALSE leaves the other decision types, such as new-window and response ones, to the
  // default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A request without an address is refused as well.
  if (uri && mayShow(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void keepToPackagedPages(WebKitWebView* view) {
  // No state: the handler lives as long as the view.
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
}

}  // namespace gearloom
