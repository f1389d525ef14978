#include "run_shell.h"

#include "config/config_thread.h"
#include "desktop_shell.h"
#include "host/platform_host.h"
#include "os/random_token.h"
#include "program_commands.h"
#include "services/services.h"
#include "services/vault/vault_service.h"

namespace gearloom {

void runShell(const LaunchOptions& options) {
  const ShellConfig config = buildConfigOrExit(EmbeddedAssets);
  const auto host = createPlatformHost(options, config);
  // Before anything reads or changes what the running instance holds (the vault above all).
  if (host->handOverToRunningInstance()) return;
  DesktopShell shell(randomHexToken());
  const PlatformRoles roles = host->roles();
  registerServices(shell, roles);
  registerProgramCommands(shell);
  settleTokenVault(roles.secretStore, roles.dataFolder);
  host->run(shell);
}

}  // namespace gearloom
