#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_bridge.h"

namespace gearloom {

// One command of a service, declared once: its name, the scope patterns the main window is granted
// for it (none for commands that take no scoped input), and what it does.
struct ServiceCommand {
  std::string_view command;
  std::span<const std::string_view> scope;
  CommandHandler handler;
  // For a command that takes raw bytes: what it admits before the body is read.
  std::optional<BodyRule> body = std::nullopt;
};

// The scope of a service command that takes no scoped input.
inline constexpr std::span<const std::string_view> kUnscoped;

// The shell before it has a window: its command bridge, the grants of its windows and the scripts
// it adds to every page in the order they run.
class DesktopShell {
 public:
  // A shell with its default settings: the bridge, whose page script knows the token, and the
  // page script that keeps the web view's context menu to text editing.
  explicit DesktopShell(std::string bridgeToken);

  std::span<const CommandGrant> grants() const { return grants_; }
  // The script with the bridge's token in place of its placeholder.
  std::string withBridgeToken(std::string_view script) const;
  const std::vector<std::string>& pageScripts() const { return pageScripts_; }

  // A service command: registered with the bridge and granted to the main window.
  void addCommand(ServiceCommand command);
  // A command of the program itself, which every window may call without a grant.
  void addProgramCommand(std::string_view name, CommandHandler handler);
  void addPageScript(std::string_view source);
  // Runs `listener` whenever the main window's page goes away: a reload, a navigation, the window
  // closing.
  void addPageLeftListener(std::function<void()> listener);

  // Told by the host when the main window's page goes away.
  void pageLeft() const;

  // How many body bytes a raw-bytes call may carry, or why it is refused before its body is read;
  // see CommandBridge::admitBody.
  Result<std::uint64_t> admitsBody(const Caller& caller, const CommandCall& head,
                                   std::optional<std::uint64_t> declaredSize) const;
  // Why an admitted call is refused once its body ran past the admitted size.
  Failure bodyOverran(const CommandCall& head) const;
  // Answers a call from a window against the shell's grants; see CommandBridge::answer.
  void answer(const Caller& caller, CommandCall call, Reply reply) const;

 private:
  CommandBridge bridge_;
  std::vector<CommandGrant> grants_;
  std::vector<std::string> pageScripts_;
  std::vector<std::function<void()>> pageLeftListeners_;
};

}  // namespace gearloom
