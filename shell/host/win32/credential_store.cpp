#include "host/win32/credential_store.h"

#include <windows.h>
#include <wincred.h>

#include <string>

#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

constexpr wchar_t kUser[] = L"remembered";

Failure credentialFailure(DWORD error) {
  return Failure{"the Credential Manager failed: " + systemErrorText(error)};
}

}  // namespace

void CredentialStore::lookup(LookupDone done) {
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(target_.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_FOUND) return done(std::optional<std::string>());
    return done(credentialFailure(error));
  }
  std::string secret(reinterpret_cast<const char*>(credential->CredentialBlob),
                     credential->CredentialBlobSize);
  CredFree(credential);
  done(std::optional<std::string>(std::move(secret)));
}

void CredentialStore::store(std::string_view secret, StoreDone done) {
  std::string blob(secret);
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = target_.data();
  credential.UserName = const_cast<LPWSTR>(kUser);
  credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  const bool written = CredWriteW(&credential, 0);
  SecureZeroMemory(blob.data(), blob.size());
  // The Credential Manager is part of every Windows: a write it refuses is a copy not taken.
  done(written ? StoreOutcome::Stored : StoreOutcome::NotTaken);
}

void CredentialStore::clear(StatusDone done) {
  if (!CredDeleteW(target_.c_str(), CRED_TYPE_GENERIC, 0)) {
    const DWORD error = GetLastError();
    // Nothing to clear, or no credential set for this logon session that could hold a copy.
    if (error != ERROR_NOT_FOUND && error != ERROR_NO_SUCH_LOGON_SESSION) {
      return done(credentialFailure(error));
    }
  }
  done(Done{});
}

}  // namespace gearloom
