/*
 * Turns each random byte into two hex digits, high nibble first. For example, byte 0x3a gives
 * "3a", so 32 bytes give 64 characters.
 */
#include "os/random_token.h"

#include <array>

namespace gearloom {

std::string randomHexToken() {
  std::array<std::uint8_t, 32> bytes{};
  fillWithRandomBytes(bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (const std::uint8_t byte : bytes) {
    token.push_back(kDigits[byte >> 4]);
    token.push_back(kDigits[byte & 0x0f]);
  }
  return token;
}

}  // namespace gearloom
