#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {

// A web context whose persistent storage lives in the per-user folders named by the identifier:
// $XDG_DATA_HOME/<identifier> and $XDG_CACHE_HOME/<identifier>.
GObjectPtr<WebKitWebContext> createWebContext(std::string_view identifier);

}  // namespace gearloom
