#pragma once

#include "launch_options.h"

namespace gearloom {

// Starts the shell and runs its event loop until the window is closed.
void runShell(const LaunchOptions& options);

}  // namespace gearloom
