#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace gearloom {

// 32 bytes from the system's random source, as 64 lower-case hex digits.
std::string randomHexToken();

// Fills `bytes` from the system's random source; implemented per platform. A missing random
// source is fatal: the bridge cannot be protected without it.
void fillWithRandomBytes(std::span<std::uint8_t> bytes);

}  // namespace gearloom
