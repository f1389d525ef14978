#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gearloom {

// What a scoped command may act on: a list of patterns in which "*" stands for any text.
struct Scope {
  std::vector<std::string> allowed;

  bool allows(std::string_view input) const;
};

// One command that one window may call, with the scope its input is checked against.
struct CommandGrant {
  std::string command;
  std::string window;
  std::optional<Scope> scope;
};

bool globMatch(std::string_view pattern, std::string_view text);

const CommandGrant* findGrant(std::span<const CommandGrant> grants, std::string_view command,
                              std::string_view window);

}  // namespace gearloom
