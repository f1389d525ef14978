/*
 * Creates a web context whose website data manager keeps its data and caches under the given
 * per-user folders.
 */
#include "host/gtk/web_context.h"

namespace gearloom {

GPtr<WebKitWebContext> createWebContext(const UserFolders& folders) {
  GPtr<WebKitWebsiteDataManager> storage(
      webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                      "base-cache-directory", folders.cache.c_str(), nullptr));
  // The context holds its own reference to the manager, so `storage` may release its reference
  // here.
  return GPtr<WebKitWebContext>(webkit_web_context_new_with_website_data_manager(storage.get()));
}

}  // namespace gearloom
