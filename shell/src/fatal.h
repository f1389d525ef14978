#pragma once

#include <string_view>

namespace gearloom {

// Writes a one-line diagnostic to the standard error stream and ends the process abnormally.
[[noreturn]] void fatalError(std::string_view message);

}  // namespace gearloom
