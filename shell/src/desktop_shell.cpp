/*
 * Collects what the shell sets up before any window exists: commands registered with the bridge,
 * the grants that let the main window call service commands, the page scripts and the page-left
 * listeners. Body admission and answering forward to the bridge together with the current grants,
 * so each call is checked against the grants held at that moment.
 */
#include "desktop_shell.h"

#include "config/shell_config.h"
#include "page_scripts.h"

namespace gearloom {
DesktopShell::DesktopShell(std::string bridgeToken) : bridge_(std::move(bridgeToken)) {
  // The bridge script goes in first, so it runs before every later page script.
  pageScripts_.push_back(withBridgeToken(page_scripts::kBridge));
  pageScripts_.emplace_back(page_scripts::kContextMenu);
}

std::string DesktopShell::withBridgeToken(std::string_view script) const {
  std::string filled(script);
  const auto at = filled.find(page_scripts::kBridgeTokenPlaceholder);
  // Only the first placeholder is replaced.
  filled.replace(at, page_scripts::kBridgeTokenPlaceholder.size(), bridge_.token());
  return filled;
}

void DesktopShell::addCommand(ServiceCommand command) {
  std::optional<Scope> scope;
  // An empty pattern list grants the command with no scope at all, rather than with an empty
  // scope.
  if (!command.scope.empty()) scope = Scope{{command.scope.begin(), command.scope.end()}};
  grants_.push_back({std::string(command.command), std::string(kMainWindowLabel), scope});
  bridge_.commands().add(std::string(command.command), CommandKind::Service,
                         std::move(command.handler), std::move(command.body));
}

void DesktopShell::addProgramCommand(std::string_view name, CommandHandler handler) {
  bridge_.commands().add(std::string(name), CommandKind::Program, std::move(handler));
}

void DesktopShell::addPageScript(std::string_view source) {
  pageScripts_.emplace_back(source);
}

void DesktopShell::addPageLeftListener(std::function<void()> listener) {
  pageLeftListeners_.push_back(std::move(listener));
}

void DesktopShell::pageLeft() const {
  // Listeners run in the order they were added.
  for (const auto& listener : pageLeftListeners_) listener();
}

Result<std::uint64_t> DesktopShell::admitsBody(const Caller& caller, const CommandCall& head,
                                               std::optional<std::uint64_t> declaredSize) const {
  return bridge_.admitBody(grants_, caller, head, declaredSize);
}

Failure DesktopShell::bodyOverran(const CommandCall& head) const {
  return bridge_.bodyOverran(head);
}

void DesktopShell::answer(const Caller& caller, CommandCall call, Reply reply) const {
  bridge_.answer(grants_, caller, std::move(call), std::move(reply));
}

}  // namespace gearloom
