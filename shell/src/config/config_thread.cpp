/*
 * Builds the shell configuration on a dedicated large-stack thread. Any thrown exception becomes a
 * failed result, so it never escapes that thread.
 */
#include "config/config_thread.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "fatal.h"
#include "os/thread_with_stack.h"

namespace gearloom {

Status runOnConfigThread(const std::function<void()>& job) {
  return runOnThreadWithStack(CONFIG_THREAD_STACK, kConfigThreadName, job);
}

ShellConfig buildConfigOrExit(AssetTable assets, const ConfigBuilder& build) {
  std::optional<Result<ShellConfig>> outcome;
  // Capturing outcome and assets by reference is sound because runOnConfigThread waits for the
  // thread to end.
  const Status started = runOnConfigThread([&] {
    try {
      outcome.emplace(build(assets));
    } catch (const std::exception& error) {
      outcome.emplace(Failure{error.what()});
    }
  });
  // This aborts before outcome, which would still be empty, is read.
  if (!started) fatalError("unable to create thread with 8MiB stack: " + started.error());
  if (!outcome->ok()) {
    std::cerr << "gearloom: the generated application configuration failed during creation: "
              << outcome->error() << std::endl;
    std::exit(kConfigFailureExitStatus);
  }
  return std::move(*outcome).value();
}

}  // namespace gearloom
