/*
 * Decides whether a call may run, then runs it. admit checks the per-process token and finds the
 * command. Program commands pass with no scope; others need a grant for the caller's window from a
 * packaged page, and that grant's scope is returned. admitBody repeats admit for a raw-bytes head,
 * then applies the size limit and the command's head check before any body is read. answer admits
 * the call, runs the handler and delivers the reply once.
 */
#include "bridge/command_bridge.h"

#include <exception>
#include <memory>
#include <optional>

#include "bridge/origin_policy.h"

namespace gearloom {
namespace {

// Compares without stopping at the first difference, so timing says nothing about the token.
bool sameToken(std::string_view presented, std::string_view expected) {
  // Only a length difference shows in timing; an empty expected token refuses every call, so a
  // bridge made with no token admits nothing.
  if (presented.size() != expected.size() || expected.empty()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
  }
  return difference == 0;
}

Reply replyOnce(Reply reply) {
  auto pending = std::make_shared<std::optional<Reply>>(std::move(reply));
  // Every copy of the returned reply shares pending, so the first call through any copy delivers
  // and every later call does nothing.
  return [pending](CommandResult result) {
    if (!pending->has_value()) return;
    Reply deliver = std::move(**pending);
    pending->reset();
    deliver(std::move(result));
  };
}

Failure tooLarge(std::string_view command, std::uint64_t maxBytes) {
  return Failure{"the body of " + std::string(command) + " is larger than " +
                 std::to_string(maxBytes) + " bytes"};
}

}  // namespace

Failure notAllowed(std::string_view command) {
  return Failure{"command " + std::string(command) + " is not allowed"};
}

CommandBridge::CommandBridge(std::string token) : token_(std::move(token)) {}

Result<std::optional<Scope>> CommandBridge::admit(std::span<const CommandGrant> grants,
                                                  const Caller& caller,
                                                  std::string_view command) const {
  // Checked before the lookup, so a caller without the token cannot tell which commands exist.
  if (!sameToken(caller.token, token_)) return notAllowed(command);
  const Command* found = commands_.find(command);
  if (!found) return Failure{"command " + std::string(command) + " not found"};
  // Program commands skip the grant and page checks, but not the token check.
  if (found->kind == CommandKind::Program) return std::optional<Scope>();
  const CommandGrant* grant =
      isPackagedPage(caller.pageUri) ? findGrant(grants, command, caller.windowLabel) : nullptr;
  if (!grant) return notAllowed(command);
  return grant->scope;
}

Result<std::uint64_t> CommandBridge::admitBody(std::span<const CommandGrant> grants,
                                               const Caller& caller, const CommandCall& head,
                                               std::optional<std::uint64_t> declaredSize) const {
  const auto scope = admit(grants, caller, head.name);
  if (!scope) return scope.failure();
  const Command* found = commands_.find(head.name);
  // found is non-null because admit just found the same name; a command without a body rule gets
  // kSmallBodyBytes, 65536 bytes.
  const std::uint64_t maxBytes = found->body ? found->body->maxBytes : kSmallBodyBytes;
  // Size is checked before admitHead, so an oversized declared body runs the refused callback even
  // when its headers would be turned away.
  if (declaredSize && *declaredSize > maxBytes) return bodyOverran(head);
  if (found->body && found->body->admitHead) {
    if (const Status accepted = found->body->admitHead(head, *scope); !accepted) {
      return accepted.failure();
    }
  }
  return maxBytes;
}

Failure CommandBridge::bodyOverran(const CommandCall& head) const {
  const Command* found = commands_.find(head.name);
  if (!found || !found->body) return tooLarge(head.name, kSmallBodyBytes);
  if (found->body->refused) found->body->refused();
  return tooLarge(head.name, found->body->maxBytes);
}

void CommandBridge::answer(std::span<const CommandGrant> grants, const Caller& caller,
                           CommandCall call, Reply reply) const {
  Reply answerCall = replyOnce(std::move(reply));
  const auto scope = admit(grants, caller, call.name);
  if (!scope) return answerCall(scope.failure());
  try {
    // The handler may keep answerCall and reply later; if it throws after replying, replyOnce
    // drops the failure below. Only std::exception is caught.
    commands_.find(call.name)->handler(call, *scope, answerCall);
  } catch (const std::exception& error) {
    answerCall(Failure{"command " + call.name + " failed: " + error.what()});
  }
}

}  // namespace gearloom
