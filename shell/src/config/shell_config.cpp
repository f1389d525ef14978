/*
 * Assembles the fixed application configuration with one main window showing the packaged entry
 * document, after checking that this document is among the assets.
 */
#include "config/shell_config.h"

#include "assets/asset_server.h"
#include "bridge/origin_policy.h"

namespace gearloom {
namespace {

constexpr std::string_view kEntryDocumentPath = "/index.html";

WindowSettings mainWindow() {
  // Opens centred at 1100 × 850 and cannot be shrunk below 900 × 700.
  return WindowSettings{
      .label = std::string(kMainWindowLabel),
      .title = "Gearloom",
      .url = std::string(kEntryDocumentUrl),
      .width = 1100,
      .height = 850,
      .minWidth = 900,
      .minHeight = 700,
      .centered = true,
      .resizable = true,
  };
}

}  // namespace

Result<ShellConfig> buildShellConfig(AssetTable assets) {
  // The asset lookup uses the entry document's path, while the window loads it by URL.
  if (!findAsset(assets, kEntryDocumentPath)) {
    return Failure{"the packaged interface has no " + std::string(kEntryDocumentPath)};
  }
  return ShellConfig{
      .productName = "Gearloom",
      .version = "0.3.0",
      .identifier = "com.gearloom.windows",
      .windows = {mainWindow()},
      .windowIcon = kWindowIcon,
      .assets = assets,
  };
}

}  // namespace gearloom
