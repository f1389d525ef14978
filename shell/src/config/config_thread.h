#pragma once

#include <cstddef>
#include <functional>

#include "assets/packaged_asset.h"
#include "config/shell_config.h"
#include "result.h"

namespace gearloom {

// The configuration is built off the main thread, on a stack of its own of this size.
inline constexpr std::size_t CONFIG_THREAD_STACK = 8 * 1024 * 1024;
inline constexpr const char* kConfigThreadName = "config-builder";

// Runs `job` on a new thread with CONFIG_THREAD_STACK bytes of stack and waits for it to end.
// Fails only when the thread cannot be created.
Status runOnConfigThread(const std::function<void()>& job);

using ConfigBuilder = std::function<Result<ShellConfig>(AssetTable)>;

// Builds the configuration on the configuration thread. A thread that cannot be created is fatal;
// a failed build writes a diagnostic and ends the process with status 101.
ShellConfig buildConfigOrExit(AssetTable assets, const ConfigBuilder& build = buildShellConfig);

inline constexpr int kConfigFailureExitStatus = 101;

}  // namespace gearloom
