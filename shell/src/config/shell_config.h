#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/packaged_asset.h"
#include "config/window_icon.h"
#include "result.h"

namespace gearloom {

inline constexpr std::string_view kMainWindowLabel = "main";

struct WindowSettings {
  std::string label;
  std::string title;
  std::string url;  // the packaged document the window shows
  int width;        // inner size at creation, logical pixels
  int height;
  int minWidth;
  int minHeight;
  bool centered;
  bool resizable;
};

// The application configuration, fixed at build time.
struct ShellConfig {
  std::string productName;
  std::string version;
  std::string identifier;  // names the per-user data folders
  std::vector<WindowSettings> windows;
  WindowIcon windowIcon;
  AssetTable assets;
};

// Builds the whole configuration. Fails when the packaged files lack the entry
// document, since the window would have nothing to show.
Result<ShellConfig> buildShellConfig(AssetTable assets);

}  // namespace gearloom
