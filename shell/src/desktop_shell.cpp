#include "desktop_shell.h"

#include "page_scripts.h"

namespace gearloom {
namespace {

std::string bridgeScriptWithToken(std::string_view token) {
  std::string script(page_scripts::kBridge);
  const auto at = script.find(page_scripts::kBridgeTokenPlaceholder);
  script.replace(at, page_scripts::kBridgeTokenPlaceholder.size(), token);
  return script;
}

}  // namespace

DesktopShell::DesktopShell(std::string bridgeToken) : bridge_(std::move(bridgeToken)) {
  pageScripts_.push_back(bridgeScriptWithToken(bridge_.token()));
}

void DesktopShell::addPageScript(std::string_view source) {
  pageScripts_.emplace_back(source);
}

}  // namespace gearloom
