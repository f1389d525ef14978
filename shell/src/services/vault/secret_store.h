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
  // How a store ended: the copy is kept; the platform has no credential store at all; or there is
  // one and it did not take the copy (locked, refused, or no answer in time).
  enum class StoreOutcome { Stored, NoStore, NotTaken };

  using LookupDone = std::function<void(Result<std::optional<std::string>>)>;
  using StoreDone = std::function<void(StoreOutcome)>;
  using StatusDone = std::function<void(Status)>;

  virtual ~SecretStore() = default;

  virtual void lookup(LookupDone done) = 0;
  virtual void store(std::string_view secret, StoreDone done) = 0;
  virtual void clear(StatusDone done) = 0;
};

}  // namespace gearloom
