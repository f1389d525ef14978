#include "services/services.h"

#include <memory>

#include "services/dialogs.h"
#include "services/downloads/download_service.h"
#include "services/file_access.h"
#include "services/roles/platform_roles.h"
#include "services/save_permits.h"
#include "services/url_opener.h"
#include "services/vault/vault_service.h"

namespace gearloom {

void registerServices(DesktopShell& shell, const PlatformRoles& roles) {
  const auto permits = std::make_shared<SavePermits>();
  registerUrlOpener(shell, roles.defaultHandler);
  registerDialogs(shell, roles.saveDialog, roles.messageBox, permits);
  registerFileAccess(shell, permits);
  registerDownloads(shell, roles.httpFetcher, permits);
  registerTokenVault(shell, roles.secretStore, roles.dataFolder);
}

}  // namespace gearloom
