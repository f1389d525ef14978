#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_bridge.h"

namespace gearloom {

// The shell before it has a window: its command bridge and the scripts it adds to every page,
// in the order they run.
class DesktopShell {
 public:
  // A shell with its default settings: the bridge, whose page script knows the token.
  explicit DesktopShell(std::string bridgeToken);

  CommandBridge& bridge() { return bridge_; }
  const CommandBridge& bridge() const { return bridge_; }

  void addPageScript(std::string_view source);
  const std::vector<std::string>& pageScripts() const { return pageScripts_; }

 private:
  CommandBridge bridge_;
  std::vector<std::string> pageScripts_;
};

}  // namespace gearloom
