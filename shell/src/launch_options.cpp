/*
 * Looks for the exact flag `--automation`, so repeats are harmless and near spellings such as
 * `--Automation` count as unknown.
 */
#include "launch_options.h"

#include <string_view>

namespace gearloom {

LaunchOptions parseLaunchOptions(std::span<char* const> arguments) {
  LaunchOptions options;
  for (const char* argument : arguments) {
    if (std::string_view(argument) == "--automation") options.automation = true;
  }
  return options;
}

}  // namespace gearloom
