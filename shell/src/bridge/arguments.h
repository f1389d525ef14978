#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace gearloom {

// Readers of a call's arguments whose failures name the argument and the command.
Result<std::string> requireString(const CommandCall& call, std::string_view key);
Result<std::optional<std::string>> optionalString(const CommandCall& call, std::string_view key);
Result<std::string> requireHeader(const CommandCall& call, std::string_view name);
std::optional<std::string> optionalHeader(const CommandCall& call, std::string_view name);

Failure invalidArgument(const CommandCall& call, std::string_view key, std::string_view reason);

}  // namespace gearloom
