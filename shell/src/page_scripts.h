#pragma once

#include <string_view>

// The scripts the shell adds to every packaged page, embedded at build time from shell/page/.
namespace gearloom::page_scripts {

// Holds the placeholder kBridgeTokenPlaceholder, replaced by the process's token.
extern const std::string_view kBridge;
// WebKitGTK's relay between the bridge and the shell's script world; holds the placeholder too.
extern const std::string_view kBridgeRelay;
extern const std::string_view kAlert;
extern const std::string_view kContextMenu;
extern const std::string_view kLinkOpening;

inline constexpr std::string_view kBridgeTokenPlaceholder = "__GEARLOOM_BRIDGE_TOKEN__";

}  // namespace gearloom::page_scripts
