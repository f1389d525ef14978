#include "services/vault/token_vault.h"

#include <utility>

namespace gearloom {

TokenVault::TokenVault(SecretStore& secrets, TokenFile file)
    : secrets_(secrets), file_(std::move(file)) {}

void TokenVault::read(ReadDone done) {
  secrets_.lookup([this, done = std::move(done)](Result<std::optional<std::string>> found) {
    if (found && found->has_value()) return done(std::move(found));
    done(file_.read());
  });
}

void TokenVault::write(std::string token, Done done) {
  secrets_.store(token, [this, token, done = std::move(done)](Status stored) {
    done(stored ? file_.remove() : file_.write(token));
  });
}

void TokenVault::remove(Done done) {
  secrets_.clear([this, done = std::move(done)](const Status&) { done(file_.remove()); });
}

}  // namespace gearloom
