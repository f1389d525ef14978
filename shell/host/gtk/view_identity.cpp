/*
 * Keeps a label on each web view as GObject data, and reads that label and the view's address back
 * as views that are empty when absent.
 */
#include "host/gtk/view_identity.h"

namespace gearloom {
namespace {

constexpr char kLabelKey[] = "gearloom-window-label";

}  // namespace

void setWindowLabel(WebKitWebView* view, std::string_view label) {
  // The copy is freed with g_free when the label is replaced or the view is finalized, and a view
  // returned by windowLabelOf lasts only until then.
  g_object_set_data_full(G_OBJECT(view), kLabelKey, g_strndup(label.data(), label.size()), g_free);
}

std::string_view windowLabelOf(WebKitWebView* view) {
  if (!view) return {};
  const auto* label = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kLabelKey));
  return label ? std::string_view(label) : std::string_view();
}

std::string_view currentUri(WebKitWebView* view) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  return uri ? std::string_view(uri) : std::string_view();
}

}  // namespace gearloom
