/*
 * Builds call bodies that own their bytes, turns results into the JSON text handed to the page,
 * and keeps the registry of named commands.
 */
#include "bridge/command.h"

namespace gearloom {

CallBody::CallBody(std::vector<std::uint8_t> bytes) {
  auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  // The span points into the shared vector, which owner_ keeps alive as long as this body or any
  // copy of it exists.
  bytes_ = *owned;
  owner_ = std::move(owned);
}

std::string resultText(const Json& value) {
  // Compact output with no indentation and non-ASCII kept as UTF-8; invalid UTF-8 becomes U+FFFD
  // instead of throwing.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void CommandRegistry::add(std::string name, CommandKind kind, CommandHandler handler,
                          std::optional<BodyRule> body) {
  // Registering a name that already exists replaces the earlier command.
  commands_.insert_or_assign(std::move(name), Command{kind, std::move(handler), std::move(body)});
}

const Command* CommandRegistry::find(std::string_view name) const {
  const auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second;
}

}  // namespace gearloom
