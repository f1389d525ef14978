#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/command.h"
#include "bridge/command_grant.h"

namespace gearloom {

// Who made a call, as far as the host can tell: a script message does not say which frame sent
// it, so the presented token and the web view's current address stand in for the frame.
struct Caller {
  std::string_view windowLabel;
  std::string_view pageUri;
  std::string_view token;
};

// The shell's side of the page bridge: finds the command, checks the caller against the
// per-process token and the window's grants, and runs the command.
class CommandBridge {
 public:
  explicit CommandBridge(std::string token);

  CommandRegistry& commands() { return commands_; }
  std::string_view token() const { return token_; }

  // The scope the caller may use the command with (none for unscoped and program commands), or
  // why the call is refused: unknown command, wrong token, or no grant for the window and page.
  Result<std::optional<Scope>> admit(std::span<const CommandGrant> grants, const Caller& caller,
                                     std::string_view command) const;

  // How many body bytes a raw-bytes call may carry, decided before any is read: the caller must be
  // admitted, the body no larger than the command's limit (`declaredSize`, when the request gives
  // one, is checked here; the host stops reading at the limit otherwise), and the call's headers
  // accepted by the command's body rule.
  Result<std::uint64_t> admitBody(std::span<const CommandGrant> grants, const Caller& caller,
                                  const CommandCall& head,
                                  std::optional<std::uint64_t> declaredSize) const;
  // The refusal of an admitted call whose body ran past its limit while the host read it.
  Failure bodyOverran(const CommandCall& head) const;

  // Replies exactly once, also when the command throws.
  void answer(std::span<const CommandGrant> grants, const Caller& caller, CommandCall call,
              Reply reply) const;

 private:
  std::string token_;
  CommandRegistry commands_;
};

Failure notAllowed(std::string_view command);

}  // namespace gearloom
