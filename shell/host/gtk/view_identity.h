#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace gearloom {

// Which window a web view belongs to, as far as grants are concerned.
void setWindowLabel(WebKitWebView* view, std::string_view label);
std::string_view windowLabelOf(WebKitWebView* view);

// The view's current address, empty when it has none.
std::string_view currentUri(WebKitWebView* view);

}  // namespace gearloom
