#pragma once

#include <webkit2/webkit2.h>

#include "host/gtk/gobject_ptr.h"
#include "host/gtk/user_folders.h"

namespace gearloom {

// A web context whose persistent storage and caches live in the per-user folders.
GPtr<WebKitWebContext> createWebContext(const UserFolders& folders);

}  // namespace gearloom
