/*
 * Keeps the remembered token in one of two homes, the SecretStore and the TokenFile, each copy
 * encoded with a stamp from `clock_`. A read prefers the newer stamp, and a sign-out record in the
 * file hides everything. A write goes to the store and falls back to the file only when there is
 * no store. A removal clears the store and, if that fails, leaves a stamped sign-out record.
 * `settle` repays such a record or moves a file token into the store, and `removeFileCopy` deletes
 * the file only if it still holds the copy the operation saw.
 */
#include "services/vault/token_vault.h"

#include <chrono>
#include <utility>

namespace gearloom {
namespace {

std::optional<std::string> tokenOf(const std::optional<StoredToken>& copy) {
  return copy ? copy->token : std::nullopt;
}

}  // namespace

TokenVault::TokenVault(SecretStore& secrets, TokenFile file, Clock clock)
    : secrets_(secrets), file_(std::move(file)), clock_(std::move(clock)) {}

std::uint64_t TokenVault::systemClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

Result<std::optional<StoredToken>> TokenVault::fileCopy() const {
  auto text = file_.read();
  if (!text) return text.failure();
  // No file is an empty optional, not a failure.
  if (!text->has_value()) return std::optional<StoredToken>();
  return std::optional<StoredToken>(decodeStoredToken(**text));
}

void TokenVault::read(ReadDone done) {
  auto inFile = fileCopy();
  if (!inFile) return done(inFile.failure());
  // A sign-out record first runs settle to retry clearing the store; the read answers nothing
  // whatever settle's outcome.
  if (*inFile && (*inFile)->isSignOut()) {
    // Whatever the store still holds predates the sign-out and is never handed out.
    return settle([done = std::move(done)](const Status&) { done(std::optional<std::string>()); });
  }
  readStore(std::move(inFile).value(), std::move(done));
}

void TokenVault::readStore(std::optional<StoredToken> inFile, ReadDone done) {
  secrets_.lookup([inFile = std::move(inFile),
                   done = std::move(done)](Result<std::optional<std::string>> found) {
    // A failed or empty store falls back to the file's token. With a file stamp of 200 and a store
    // stamp of 150 the file wins; when the stamps are equal, the store wins.
    if (!found || !found->has_value()) return done(tokenOf(inFile));
    const StoredToken inStore = decodeStoredToken(**found);
    if (inFile && inFile->stamp > inStore.stamp) return done(inFile->token);
    done(inStore.token);
  });
}

void TokenVault::write(std::string token, WriteDone done) {
  // Encoded once, so the store and the file fallback hold the same stamp.
  const std::string stored = encodeStoredToken({clock_(), std::move(token)});
  secrets_.store(stored, [this, stored, done = std::move(done)](SecretStore::StoreOutcome outcome) {
    switch (outcome) {
      case SecretStore::StoreOutcome::Stored: {
        // The store's new copy replaced its old one and outdates the file's copy or record.
        const Status removed = file_.remove();
        if (!removed) return done(removed.failure());
        return done(true);
      }
      case SecretStore::StoreOutcome::NoStore: {
        const Status written = file_.write(stored);
        if (!written) return done(written.failure());
        return done(true);
      }
      // The caller gets false even when that removal fails.
      case SecretStore::StoreOutcome::NotTaken:
        // Kept for this run only; an older copy in either home is outdated and goes.
        return remove([done](const Status&) { done(false); });
    }
  });
}

void TokenVault::remove(StatusDone done) {
  secrets_.clear([this, done = std::move(done)](Status cleared) {
    // Store cleared: the file's copy or record goes as well, and that removal's status is the
    // answer.
    if (cleared) return done(file_.remove());
    // The store could not be cleared, so a newer sign-out record in the file hides its copy; both
    // errors are joined when the record cannot be written.
    const std::string signOut = encodeStoredToken({clock_(), std::nullopt});
    if (auto written = file_.write(signOut); !written) {
      return done(Failure{cleared.error() + "; " + written.error()});
    }
    done(Failure{cleared.error() +
                 "; the remembered token is no longer used and is cleared at the next start"});
  });
}

Status TokenVault::removeFileCopy(std::uint64_t stamp, bool signOut) const {
  const auto now = fileCopy();
  // Only a copy of the same kind and the same stamp is removed; a read error or a missing file
  // leaves nothing to do.
  if (now && *now && (*now)->isSignOut() == signOut && (*now)->stamp == stamp) {
    return file_.remove();
  }
  return gearloom::Done{};
}

void TokenVault::settle(StatusDone done) {
  auto inFile = fileCopy();
  if (!inFile) return done(inFile.failure());
  if (!*inFile) return done(gearloom::Done{});
  if (!(*inFile)->isSignOut()) return moveIntoStore(**inFile, std::move(done));
  const std::uint64_t owedSince = (*inFile)->stamp;
  secrets_.clear([this, owedSince, done = std::move(done)](Status cleared) {
    if (!cleared) return done(cleared);
    // Only the record this clearing answers.
    done(removeFileCopy(owedSince, true));
  });
}

void TokenVault::moveIntoStore(StoredToken inFile, StatusDone done) {
  secrets_.lookup([this, inFile, done = std::move(done)](Result<std::optional<std::string>> found) {
    // No store answers: the file stays the token's home.
    if (!found) return done(gearloom::Done{});
    // The store already holds an equal or newer copy, so the file's copy is redundant.
    if (found->has_value() && decodeStoredToken(**found).stamp >= inFile.stamp) {
      return done(removeFileCopy(inFile.stamp, false));
    }
    secrets_.store(encodeStoredToken(inFile),
                   [this, stamp = inFile.stamp, done](SecretStore::StoreOutcome outcome) {
                     // A store that does not take the copy is not a failure: the file stays the
                     // token's home.
                     if (outcome != SecretStore::StoreOutcome::Stored) {
                       return done(gearloom::Done{});
                     }
                     done(removeFileCopy(stamp, false));
                   });
  });
}

}  // namespace gearloom
