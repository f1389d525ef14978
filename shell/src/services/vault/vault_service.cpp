#include "services/vault/vault_service.h"

#include <memory>

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/native_desktop.h"
#include "services/vault/token_vault.h"

namespace gearloom {
namespace {

// A vault per call, kept alive by the call's own answer.
std::shared_ptr<TokenVault> openVault(NativeDesktop& desktop) {
  return std::make_shared<TokenVault>(desktop.secretStore(),
                                      TokenFile(desktop.userDataFolder() / "vault"));
}

TokenVault::Done answerNull(std::shared_ptr<TokenVault> vault, Reply reply) {
  return [vault = std::move(vault), reply = std::move(reply)](Status status) {
    if (!status) return reply(status.failure());
    reply(Json(nullptr));
  };
}

}  // namespace

void settleTokenVault(NativeDesktop& desktop) {
  auto vault = openVault(desktop);
  vault->settle([vault](const Status&) {});
}

void registerTokenVault(DesktopShell& shell, NativeDesktop& desktop) {
  shell.addCommand({"vault.read", kUnscoped,
                    [&desktop](const CommandCall&, const std::optional<Scope>&, Reply reply) {
                      auto vault = openVault(desktop);
                      vault->read([vault, reply](Result<std::optional<std::string>> token) {
                        if (!token) return reply(token.failure());
                        reply(token->has_value() ? Json(**token) : Json(nullptr));
                      });
                    }});
  shell.addCommand({"vault.write", kUnscoped,
                    [&desktop](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      auto token = requireString(call, "token");
                      if (!token) return reply(token.failure());
                      auto vault = openVault(desktop);
                      vault->write(std::move(token).value(), answerNull(vault, std::move(reply)));
                    }});
  shell.addCommand({"vault.remove", kUnscoped,
                    [&desktop](const CommandCall&, const std::optional<Scope>&, Reply reply) {
                      auto vault = openVault(desktop);
                      vault->remove(answerNull(vault, std::move(reply)));
                    }});
}

}  // namespace gearloom
