/*
 * Reads named string arguments and headers from a call, turning each problem into a failure that
 * names the key, the command and the reason.
 */
#include "bridge/arguments.h"

namespace gearloom {

Failure invalidArgument(const CommandCall& call, std::string_view key, std::string_view reason) {
  return Failure{"invalid argument `" + std::string(key) + "` for command `" + call.name +
                 "`: " + std::string(reason)};
}

Result<std::optional<std::string>> optionalString(const CommandCall& call, std::string_view key) {
  // Even an optional argument fails when args is not an object, so a malformed call never reads as
  // a merely missing argument.
  if (!call.args.is_object()) return invalidArgument(call, key, "arguments must be an object");
  const auto found = call.args.find(key);
  // An explicit null counts the same as an absent key.
  if (found == call.args.end() || found->is_null()) return std::optional<std::string>();
  if (!found->is_string()) return invalidArgument(call, key, "expected a string");
  return std::optional<std::string>(found->get<std::string>());
}

Result<std::string> requireString(const CommandCall& call, std::string_view key) {
  auto value = optionalString(call, key);
  if (!value) return value.failure();
  // The lookup itself succeeded, so absence is the only case left to refuse here.
  if (!value->has_value()) return invalidArgument(call, key, "missing required argument");
  return std::move(value).value().value();
}

std::optional<std::string> optionalHeader(const CommandCall& call, std::string_view name) {
  // Exact lookup; header names are stored in lower case, so the name passed in must be lower case
  // too.
  const auto found = call.headers.find(name);
  if (found == call.headers.end()) return std::nullopt;
  return found->second;
}

Result<std::string> requireHeader(const CommandCall& call, std::string_view name) {
  auto value = optionalHeader(call, name);
  if (!value) return invalidArgument(call, name, "missing required header");
  return std::move(*value);
}

}  // namespace gearloom
