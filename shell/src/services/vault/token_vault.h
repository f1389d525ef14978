#pragma once

#include <functional>
#include <optional>
#include <string>

#include "result.h"
#include "services/vault/secret_store.h"
#include "services/vault/token_file.h"

namespace gearloom {

// Where the remembered token lives: in the platform's credential store when it answers, otherwise
// in the user-only token file. Only one copy is kept: a successful store removes the file copy.
class TokenVault {
 public:
  using ReadDone = std::function<void(Result<std::optional<std::string>>)>;
  using Done = std::function<void(Status)>;

  TokenVault(SecretStore& secrets, TokenFile file);

  // The credential store's token, else the file's, else nothing.
  void read(ReadDone done);
  void write(std::string token, Done done);
  // Clears both homes; only a file that cannot be removed is a failure, since a failing
  // credential store is also what an absent one looks like.
  void remove(Done done);

 private:
  SecretStore& secrets_;
  TokenFile file_;
};

}  // namespace gearloom
