#pragma once

#include <span>
#include <string_view>

namespace gearloom {

class DesktopShell;
class NativeDesktop;

// A command of a service that the window `main` is granted, with its scope patterns (none for
// commands that take no scoped input).
struct GrantRule {
  std::string_view command;
  std::span<const std::string_view> scope;
};

// A native service: its commands (and page scripts) and the grants the window gets for them.
struct ServiceModule {
  std::string_view name;
  std::span<const GrantRule> grants;
  void (*registerWith)(DesktopShell& shell, NativeDesktop& desktop);
};

// The services in the order the shell registers them.
std::span<const ServiceModule* const> serviceModules();

}  // namespace gearloom
