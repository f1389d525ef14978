#pragma once

#include <string>

namespace gearloom {

// 32 bytes from the kernel's random source, as 64 lower-case hex digits.
std::string randomHexToken();

}  // namespace gearloom
