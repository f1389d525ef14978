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

// Where the remembered token lives: in the platform's credential store; in the user-only token
// file only where the platform has no credential store at all. A store that exists but does not
// take the token (a locked keyring, no answer in time) leaves it for this run only: nothing goes
// to disk. One copy is kept: whichever home takes a write, the other's copy is removed, and a file
// copy moves into the store once the store takes it. Should a removal fail, both copies carry the
// time they were written and the newer wins. A sign-out whose clearing of the credential store
// fails leaves a sign-out record in the file, which hides the store's copy and makes every later
// use of the vault clear the store again.
class TokenVault {
 public:
  using ReadDone = std::function<void(Result<std::optional<std::string>>)>;
  // True when the token is kept for later runs, false when for this run only.
  using WriteDone = std::function<void(Result<bool>)>;
  using StatusDone = std::function<void(Status)>;
  // Milliseconds since the epoch, the stamp of every copy written.
  using Clock = std::function<std::uint64_t()>;

  TokenVault(SecretStore& secrets, TokenFile file, Clock clock = systemClock);

  // The newer of the two homes' tokens, else nothing; nothing at all while a sign-out is owed.
  void read(ReadDone done);
  void write(std::string token, WriteDone done);
  // Fails when the credential store may still hold the token; the sign-out is then owed.
  void remove(StatusDone done);
  // Clears the credential store again when a sign-out is owed, and moves a file copy into the
  // store when it takes it; succeeds when there is nothing to do.
  void settle(StatusDone done);

  static std::uint64_t systemClock();

 private:
  Result<std::optional<StoredToken>> fileCopy() const;
  void readStore(std::optional<StoredToken> inFile, ReadDone done);
  void moveIntoStore(StoredToken inFile, StatusDone done);
  // Removes the file when it still holds the copy stamped `stamp`: a copy written meanwhile stays.
  Status removeFileCopy(std::uint64_t stamp, bool signOut) const;

  SecretStore& secrets_;
  TokenFile file_;
  Clock clock_;
};

}  // namespace gearloom
