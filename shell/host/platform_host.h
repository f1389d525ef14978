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
  // True when another instance of the program already runs in this session and was asked to
  // bring its window to the front: this one then ends at once, touching nothing. Hosts that
  // cannot tell answer false.
  virtual bool handOverToRunningInstance() { return false; }
  // Creates the windows of the configuration and runs the event loop until they are closed.
  virtual void run(const DesktopShell& shell) = 0;
};

// The host for the configuration, which must outlive it.
std::unique_ptr<PlatformHost> createPlatformHost(const LaunchOptions& options,
                                                 const ShellConfig& config);

}  // namespace gearloom
