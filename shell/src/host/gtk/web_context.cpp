/*
 * Builds a WebKit context whose website data manager keeps persistent data and cache in per-user
 * GLib data and cache folders, each with a subfolder named by the identifier.
 */
#include "host/gtk/web_context.h"

#include <string>

namespace gearloom {

GObjectPtr<WebKitWebContext> createWebContext(std::string_view identifier) {
  const std::string folder(identifier);
  g_autofree char* dataDirectory = g_build_filename(g_get_user_data_dir(), folder.c_str(), nullptr);
  g_autofree char* cacheDirectory =
      g_build_filename(g_get_user_cache_dir(), folder.c_str(), nullptr);
  GObjectPtr<WebKitWebsiteDataManager> storage(webkit_website_data_manager_new(
      "base-data-directory", dataDirectory, "base-cache-directory", cacheDirectory, nullptr));
  return GObjectPtr<WebKitWebContext>(
      webkit_web_context_new_with_website_data_manager(storage.get()));
}

}  // namespace gearloom
