/*
 * Builds the state that services share, then registers each service with the shell in a fixed
 * order, passing only the roles it needs.
 */
#include "services/services.h"

#include <memory>

#include "services/dialogs.h"
#include "services/downloads/club_fetcher.h"
#include "services/downloads/download_service.h"
#include "services/file_access.h"
#include "services/notifications.h"
#include "services/roles/platform_roles.h"
#include "services/save_dialog.h"
#include "services/save_permits.h"
#include "services/uploads/upload_service.h"
#include "services/url_opener.h"
#include "services/vault/vault_service.h"

namespace gearloom {

void registerServices(DesktopShell& shell, const PlatformRoles& roles) {
  // Dialogs and file access share one permit store, so a path chosen in the dialog can permit the
  // next fs.write_file.
  const auto permits = std::make_shared<SavePermits>();
  // Dialogs and downloads share one save dialog, so both fall under its one-open-at-a-time rule.
  const auto saveDialog = std::make_shared<SaveDialog>(roles.saveDialog);
  const auto club = std::make_shared<ClubFetcher>(roles.httpFetcher);
  registerUrlOpener(shell, roles.defaultHandler);
  registerDialogs(shell, saveDialog, roles.messageBox, permits);
  registerFileAccess(shell, permits);
  registerClubFetcher(shell, club);
  registerDownloads(shell, club, saveDialog, roles.timer);
  registerTokenVault(shell, roles.secretStore, roles.dataFolder);
  registerNotifications(shell, roles.notifier);
  // Uploads are registered only when the host lends both the chosen files and an uploader.
  if (roles.chosenFiles && roles.httpUploader) {
    registerUploads(shell, club, *roles.chosenFiles, *roles.httpUploader);
  }
}

}  // namespace gearloom
