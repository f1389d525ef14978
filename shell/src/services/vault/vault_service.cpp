/*
 * Registers the three vault commands and the start-up settle. Each command opens a fresh
 * TokenVault on the data folder's `vault` subfolder. The vault's shared pointer is captured in the
 * completion callback, so it lives until the answer is sent, even when the store answers later.
 * `vault.read` answers the token or null, `vault.write` a boolean, and `vault.remove` null.
 */
#include "services/vault/vault_service.h"

#include <memory>

#include "bridge/arguments.h"
#include "desktop_shell.h"
#include "services/vault/token_vault.h"

namespace gearloom {
namespace {

// A vault per call, kept alive by the call's own answer.
std::shared_ptr<TokenVault> openVault(SecretStore& secrets,
                                      const std::filesystem::path& dataFolder) {
  return std::make_shared<TokenVault>(secrets, TokenFile(dataFolder / "vault"));
}

// The callback holds the vault alive and turns success into a null answer and failure into a
// failure answer.
TokenVault::StatusDone answerNull(std::shared_ptr<TokenVault> vault, Reply reply) {
  return [vault = std::move(vault), reply = std::move(reply)](Status status) {
    if (!status) return reply(status.failure());
    reply(Json(nullptr));
  };
}

}  // namespace

void settleTokenVault(SecretStore& secrets, const std::filesystem::path& dataFolder) {
  auto vault = openVault(secrets, dataFolder);
  // The outcome is ignored; the callback exists only to keep the vault alive until settle
  // finishes.
  vault->settle([vault](const Status&) {});
}

void registerTokenVault(DesktopShell& shell, SecretStore& secrets,
                        const std::filesystem::path& dataFolder) {
  // `dataFolder` is copied into the factory, but `secrets` is captured by reference and must
  // outlive every registered command.
  const auto open = [&secrets, dataFolder] { return openVault(secrets, dataFolder); };
  shell.addCommand({"vault.read", kUnscoped,
                    [open](const CommandCall&, const std::optional<Scope>&, Reply reply) {
                      auto vault = open();
                      vault->read([vault, reply](Result<std::optional<std::string>> token) {
                        if (!token) return reply(token.failure());
                        reply(token->has_value() ? Json(**token) : Json(nullptr));
                      });
                    }});
  shell.addCommand({"vault.write", kUnscoped,
                    [open](const CommandCall& call, const std::optional<Scope>&, Reply reply) {
                      // A missing or non-text token fails before any vault is opened.
                      auto token = requireString(call, "token");
                      if (!token) return reply(token.failure());
                      auto vault = open();
                      // True when the token outlives this run; false when the credential store
                      // did not take it, so that the page can tell the member.
                      vault->write(std::move(token).value(),
                                   [vault, reply = std::move(reply)](Result<bool> remembered) {
                                     if (!remembered) return reply(remembered.failure());
                                     reply(Json(*remembered));
                                   });
                    }});
  shell.addCommand({"vault.remove", kUnscoped,
                    [open](const CommandCall&, const std::optional<Scope>&, Reply reply) {
                      auto vault = open();
                      vault->remove(answerNull(vault, std::move(reply)));
                    }});
}

}  // namespace gearloom
