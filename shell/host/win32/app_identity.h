#pragma once

#include <string_view>

#include "result.h"

namespace gearloom {

// Gives the process the application's AppUserModelID, the one the installer writes into the
// Start-menu shortcut, so the taskbar groups the windows under that shortcut and notifications
// carry its name and icon. Must run before the first window is created.
Status claimApplicationIdentity(std::string_view identifier);

}  // namespace gearloom
