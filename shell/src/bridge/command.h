#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_grant.h"
#include "result.h"

namespace gearloom {

using Json = nlohmann::json;
using CommandResult = Result<Json>;

// The raw bytes of a call. A request body can be tens of megabytes, so the bytes stay in the
// buffer they were read into, kept alive by `owner`, instead of being copied.
class CallBody {
 public:
  CallBody() = default;
  CallBody(std::vector<std::uint8_t> bytes);
  CallBody(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner)
      : owner_(std::move(owner)), bytes_(bytes) {}

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::shared_ptr<const void> owner_;
  std::span<const std::uint8_t> bytes_;
};

using Headers = std::map<std::string, std::string, std::less<>>;

// One call from the page: JSON arguments, or raw bytes with text headers (names in lower case).
struct CommandCall {
  std::string name;
  Json args = Json::object();
  CallBody body;
  Headers headers;
};

// The JSON text of a result as both transports hand it to the page. Text that is not UTF-8 is
// replaced, so encoding never fails after the command has done its work.
std::string resultText(const Json& value);

// Answers a call exactly once, possibly after the handler has returned (dialogs).
using Reply = std::function<void(CommandResult)>;

// The scope of the caller's grant; commands without a grant see no scope.
using CommandHandler =
    std::function<void(const CommandCall& call, const std::optional<Scope>& scope, Reply reply)>;

enum class CommandKind {
  Service,  // offered by a service; the calling window needs a grant
  Program,  // the program's own command; the window may always call it
};

// What a command that takes raw bytes admits before its body is read: at most `maxBytes`, and
// only a call whose headers `admitHead` accepts (for instance a write permit for its path), so that
// a call refused anyway is refused before its body is read, however large. `refused` runs when a
// call is refused for its size, so a command can drop what the call would have used.
struct BodyRule {
  std::uint64_t maxBytes = 0;
  std::function<Status(const CommandCall& head, const std::optional<Scope>& scope)> admitHead;
  std::function<void()> refused;
};

// The body a raw-bytes call may carry when its command has no rule of its own.
inline constexpr std::uint64_t kSmallBodyBytes = 64 * 1024;

struct Command {
  CommandKind kind;
  CommandHandler handler;
  std::optional<BodyRule> body;
};

class CommandRegistry {
 public:
  void add(std::string name, CommandKind kind, CommandHandler handler,
           std::optional<BodyRule> body = std::nullopt);
  const Command* find(std::string_view name) const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace gearloom
