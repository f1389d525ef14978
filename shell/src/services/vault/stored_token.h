#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gearloom {

// One copy of the remembered token as the vault keeps it, in the credential store or in the token
// file, with the time it was written: when a copy could not be removed, the newer one wins. A
// copy without a token records a sign-out whose clearing of the credential store is still owed.
struct StoredToken {
  std::uint64_t stamp = 0;  // milliseconds since the epoch; 0 for copies kept before stamps
  std::optional<std::string> token;

  bool isSignOut() const { return !token.has_value(); }
};

std::string encodeStoredToken(const StoredToken& stored);
// Text without a stamp is a token stored before stamps existed, read with stamp 0.
StoredToken decodeStoredToken(std::string_view text);

}  // namespace gearloom
