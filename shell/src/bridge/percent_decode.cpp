/*
 * Turns each %XY escape into the byte whose hex value is XY and copies every other character
 * unchanged, so '+' stays '+'. A truncated or non-hex escape fails the whole decode.
 */
#include "bridge/percent_decode.h"

namespace gearloom {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Result<std::string> percentDecode(std::string_view encoded) {
  std::string decoded;
  decoded.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded.push_back(encoded[i]);
      continue;
    }
    // Both digits must follow the '%': for "a%4", i is 1 and i + 2 equals the size, so the decode
    // fails.
    if (i + 2 >= encoded.size()) return Failure{"incomplete percent-encoding"};
    const int high = hexValue(encoded[i + 1]);
    const int low = hexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return Failure{"invalid percent-encoding"};
    // The high digit times 16 plus the low digit: %2F gives 47, a slash.
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

}  // namespace gearloom
