#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gearloom {

// The origin of an `http:` or `https:` address as "scheme://host:port", lower case, with the
// default port written out; nothing for any other address, and for one that HTTP libraries might
// read differently (user information, back slashes, spaces, control characters, a bad port).
std::optional<std::string> webOrigin(std::string_view address);

}  // namespace gearloom
