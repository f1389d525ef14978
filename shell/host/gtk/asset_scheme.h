#pragma once

#include <webkit2/webkit2.h>

#include "config/shell_config.h"
#include "desktop_shell.h"

namespace gearloom {

// Serves gearloom://localhost/ in `context`: the packaged files, decompressed per request, and
// the raw-byte commands posted below /__ipc/. The context owns the handler, so it can never
// outlive what it serves; the shell and the configuration must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const DesktopShell& shell,
                         const ShellConfig& config);

}  // namespace gearloom
