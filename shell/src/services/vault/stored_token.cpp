/*
 * Converts a StoredToken to and from the text kept in either home: a `stamp=` line with the
 * decimal stamp, then `token=` with the token or the sign-out marker. Decoding falls back to the
 * whole text as an unstamped token whenever that layout does not match exactly.
 */
#include "services/vault/stored_token.h"

#include <charconv>

namespace gearloom {
namespace {

// Bearer tokens never hold "=" before their end nor a line break, so no earlier token reads as
// a stamped copy.
constexpr std::string_view kStampField = "stamp=";
constexpr std::string_view kTokenField = "token=";
constexpr std::string_view kSignOut = "signed-out";

}  // namespace

std::string encodeStoredToken(const StoredToken& stored) {
  std::string text = std::string(kStampField) + std::to_string(stored.stamp) + "\n";
  if (stored.token) return text + std::string(kTokenField) + *stored.token;
  return text + std::string(kSignOut);
}

StoredToken decodeStoredToken(std::string_view text) {
  // Returned on any deviation from the layout. For example, `stamp=12\ntoken=ab` decodes to stamp
  // 12 and token `ab`, while `stamp=\n…` or `stamp=1x\n…` reads as an unstamped token.
  const StoredToken unstamped{0, std::string(text)};
  if (!text.starts_with(kStampField)) return unstamped;
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd == std::string_view::npos) return unstamped;
  const std::string_view digits = text.substr(kStampField.size(), lineEnd - kStampField.size());
  std::uint64_t stamp = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), stamp);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    return unstamped;
  }
  const std::string_view rest = text.substr(lineEnd + 1);
  if (rest == kSignOut) return StoredToken{stamp, std::nullopt};
  if (rest.starts_with(kTokenField)) {
    return StoredToken{stamp, std::string(rest.substr(kTokenField.size()))};
  }
  return unstamped;
}

}  // namespace gearloom
