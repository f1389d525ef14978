#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "result.h"

namespace gearloom {

// Decodes one complete brotli stream; a truncated or corrupt stream is a failure.
Result<std::vector<std::uint8_t>> brotliDecompress(std::span<const std::uint8_t> stream);

}  // namespace gearloom
