#include "services/services.h"

#include "services/dialogs.h"
#include "services/downloads/download_service.h"
#include "services/file_access.h"
#include "services/url_opener.h"
#include "services/vault/vault_service.h"

namespace gearloom {

void registerServices(DesktopShell& shell, NativeDesktop& desktop) {
  registerUrlOpener(shell, desktop);
  registerDialogs(shell, desktop);
  registerFileAccess(shell, desktop);
  registerDownloads(shell, desktop);
  registerTokenVault(shell, desktop);
}

}  // namespace gearloom
