/*
 * Builds the per-user data and cache paths by appending the identifier to GLib's XDG user
 * directories.
 */
#include "host/gtk/user_folders.h"

#include <glib.h>

namespace gearloom {

UserFolders userFoldersOf(std::string_view identifier) {
  return UserFolders{
      .data = std::filesystem::path(g_get_user_data_dir()) / identifier,
      .cache = std::filesystem::path(g_get_user_cache_dir()) / identifier,
  };
}

}  // namespace gearloom
