#pragma once

#include <memory>

#include "launch_options.h"
#include "services/roles/platform_roles.h"

namespace gearloom {

class DesktopShell;
struct ShellConfig;

// The window system and web view of one platform, and the roles it lends the native services.
class PlatformHost {
 public:
  virtual ~PlatformHost() = default;

  // True when another instance of the program already runs in this session and was asked to
  // bring its window to the front: this one then ends at once, touching nothing. Hosts that
  // cannot tell answer false.
  virtual bool handOverToRunningInstance() { return false; }
  // The host's save dialog, message box, default handler, timer, HTTP client, credential store
  // and data folder; they live as long as the host.
  virtual PlatformRoles roles() = 0;
  // Creates the windows of the configuration and runs the event loop until they are closed.
  virtual void run(const DesktopShell& shell) = 0;
};

// The host for the configuration, which must outlive it.
std::unique_ptr<PlatformHost> createPlatformHost(const LaunchOptions& options,
                                                 const ShellConfig& config);

}  // namespace gearloom
