#pragma once

#include <string_view>

namespace gearloom {

// The content type answered for a packaged file, chosen by the extension of its path.
std::string_view contentTypeFor(std::string_view path);

}  // namespace gearloom
