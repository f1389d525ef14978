#pragma once

#include <memory>
#include <string>

#include "launch_options.h"
#include "services/native_desktop.h"

namespace gearloom {

class DesktopShell;
struct ShellConfig;

// The window system and web view of one platform, plus the native services built on them.
class PlatformHost : public NativeDesktop {
 public:
  // A fresh random token for the page bridge, hex digits only.
  virtual std::string newBridgeToken() = 0;
  // Creates the windows of the configuration and runs the event loop until they are closed.
  virtual void run(const DesktopShell& shell) = 0;
};

// The host for the configuration, which must outlive it.
std::unique_ptr<PlatformHost> createPlatformHost(const LaunchOptions& options,
                                                 const ShellConfig& config);

}  // namespace gearloom
