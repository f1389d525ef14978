#include "bridge/command.h"

namespace gearloom {

void CommandRegistry::add(std::string name, CommandKind kind, CommandHandler handler) {
  commands_.insert_or_assign(std::move(name), Command{kind, std::move(handler)});
}

const Command* CommandRegistry::find(std::string_view name) const {
  const auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second;
}

}  // namespace gearloom
