#pragma once

#include <string>
#include <string_view>

#include "result.h"

namespace gearloom {

// Decodes a percent-encoded URI component (as encodeURIComponent writes it).
Result<std::string> percentDecode(std::string_view encoded);

}  // namespace gearloom
