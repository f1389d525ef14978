/*
 * Lists the service modules in a function-local static array, so the returned span stays valid for
 * the life of the program.
 */
#include "services/dialogs.h"
#include "services/file_access.h"
#include "services/service_module.h"
#include "services/url_opener.h"
#include "services/vault/vault_service.h"

namespace gearloom {

std::span<const ServiceModule* const> serviceModules() {
  static const ServiceModule* const modules[] = {
      &kUrlOpenerService,
      &kDialogService,
      &kFileAccessService,
      &kTokenVaultService,
  };
  return modules;
}

}  // namespace gearloom
