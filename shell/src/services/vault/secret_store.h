#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

// The platform's credential store, holding at most one remembered token. Every request answers
// exactly once, on the thread that made it (at once or later); an absent store, a refusal and a
// store that does not answer in time are all failures. Failure texts never contain the secret.
// `clear` succeeds only when no copy is left in the store, also when there is no store at all; a
// copy it cannot remove (a locked keyring) makes it fail.
class SecretStore {
 public:
  using LookupDone = std::function<void(Result<std::optional<std::string>>)>;
  using StatusDone = std::function<void(Status)>;

  virtual ~SecretStore() = default;

  virtual void lookup(LookupDone done) = 0;
  virtual void store(std::string_view secret, StatusDone done) = 0;
  virtual void clear(StatusDone done) = 0;
};

}  // namespace gearloom
