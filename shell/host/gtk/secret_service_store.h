#pragma once

#include <chrono>

#include "services/vault/secret_store.h"

namespace gearloom {

// The remembered token in the freedesktop Secret Service (GNOME Keyring, KWallet), through
// libsecret's asynchronous calls. A locked keyring can wait forever on its unlock prompt, so every
// request is cancelled when it has not answered within the time limit.
class SecretServiceStore final : public SecretStore {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeLimit{3000};

  explicit SecretServiceStore(std::chrono::milliseconds timeLimit = kDefaultTimeLimit);

  void lookup(LookupDone done) override;
  void store(std::string_view secret, StoreDone done) override;
  void clear(StatusDone done) override;

 private:
  std::chrono::milliseconds timeLimit_;
};

}  // namespace gearloom
