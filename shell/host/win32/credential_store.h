#pragma once

#include <string>
#include <string_view>

#include "services/vault/secret_store.h"

namespace gearloom {

// The remembered token in the Windows Credential Manager: one generic credential of the user,
// kept on this machine (never roaming). The calls are quick and local, so each answers at once.
class CredentialStore final : public SecretStore {
 public:
  static constexpr std::wstring_view kProductTarget = L"com.gearloom.windows/remembered-token";

  // `target` names the credential; only tests choose another.
  explicit CredentialStore(std::wstring_view target = kProductTarget) : target_(target) {}

  void lookup(LookupDone done) override;
  void store(std::string_view secret, StoreDone done) override;
  void clear(StatusDone done) override;

 private:
  std::wstring target_;
};

}  // namespace gearloom
