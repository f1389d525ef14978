#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_grant.h"
#include "result.h"

namespace gearloom {

using Json = nlohmann::json;
using CommandResult = Result<Json>;

// One call from the page: JSON arguments, or raw bytes with text headers (names in lower case).
struct CommandCall {
  std::string name;
  Json args = Json::object();
  std::vector<std::uint8_t> body;
  std::map<std::string, std::string, std::less<>> headers;
};

// Answers a call exactly once, possibly after the handler has returned (dialogs).
using Reply = std::function<void(CommandResult)>;

// The scope of the caller's grant; commands without a grant see no scope.
using CommandHandler =
    std::function<void(const CommandCall& call, const std::optional<Scope>& scope, Reply reply)>;

enum class CommandKind {
  Service,  // offered by a service; the calling window needs a grant
  Program,  // the program's own command; the window may always call it
};

struct Command {
  CommandKind kind;
  CommandHandler handler;
};

class CommandRegistry {
 public:
  void add(std::string name, CommandKind kind, CommandHandler handler);
  const Command* find(std::string_view name) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace gearloom
