#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "result.h"
#include "services/vault/secret_store.h"
#include "services/vault/stored_token.h"
#include "services/vault/token_file.h"

namespace gearloom {

// Where the remembered token lives: in the platform's credential store when it answers, otherwise
// in the user-only token file. One copy is kept: whichever home takes a write, the other's copy is
// removed. Should that removal fail, both copies carry the time they were written and the newer
// wins. A sign-out whose clearing of the credential store fails leaves a sign-out record in the
// file, which hides the store's copy and makes every later use of the vault clear the store again.
class TokenVault {
 public:
  using ReadDone = std::function<void(Result<std::optional<std::string>>)>;
  using StatusDone = std::function<void(Status)>;
  // Milliseconds since the epoch, the stamp of every copy written.
  using Clock = std::function<std::uint64_t()>;

  TokenVault(SecretStore& secrets, TokenFile file, Clock clock = systemClock);

  // The newer of the two homes' tokens, else nothing; nothing at all while a sign-out is owed.
  void read(ReadDone done);
  void write(std::string token, StatusDone done);
  // Fails when the credential store may still hold the token; the sign-out is then owed.
  void remove(StatusDone done);
  // Clears the credential store again when a sign-out is owed; succeeds when none is.
  void settle(StatusDone done);

  static std::uint64_t systemClock();

 private:
  Result<std::optional<StoredToken>> fileCopy() const;
  void readStore(std::optional<StoredToken> inFile, ReadDone done);

  SecretStore& secrets_;
  TokenFile file_;
  Clock clock_;
};

}  // namespace gearloom
