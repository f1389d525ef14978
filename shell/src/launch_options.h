#pragma once

#include <span>

namespace gearloom {

struct LaunchOptions {
  // Started by WebKitWebDriver: let it drive the window's web view.
  bool automation = false;
};

// Reads the command line (without the program name). Unknown arguments are ignored.
LaunchOptions parseLaunchOptions(std::span<char* const> arguments);

}  // namespace gearloom
