/*
 * Exposes the secret store and the identifier-named folder under the user data directory.
 */
#include <glib.h>

#include "host/gtk/gtk_host.h"

namespace gearloom {

SecretStore& GtkHost::secretStore() {
  return secrets_;
}

std::filesystem::path GtkHost::userDataFolder() const {
  return std::filesystem::path(g_get_user_data_dir()) / identifier_;
}

}  // namespace gearloom
