#include "config/config_thread.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "fatal.h"

namespace gearloom {
namespace {

void* runJob(void* argument) {
  pthread_setname_np(pthread_self(), kConfigThreadName);
  (*static_cast<const std::function<void()>*>(argument))();
  return nullptr;
}

class ThreadAttributes {
 public:
  ThreadAttributes() { pthread_attr_init(&attributes_); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
  ~ThreadAttributes() { pthread_attr_destroy(&attributes_); }
  pthread_attr_t* get() { return &attributes_; }

 private:
  pthread_attr_t attributes_;
};

}  // namespace

Status runOnConfigThread(const std::function<void()>& job) {
  ThreadAttributes attributes;
  if (const int error = pthread_attr_setstacksize(attributes.get(), CONFIG_THREAD_STACK)) {
    return Failure{std::strerror(error)};
  }
  pthread_t thread;
  if (const int error = pthread_create(&thread, attributes.get(), runJob,
                                       const_cast<std::function<void()>*>(&job))) {
    return Failure{std::strerror(error)};
  }
  pthread_join(thread, nullptr);
  return Done{};
}

ShellConfig buildConfigOrExit(AssetTable assets, const ConfigBuilder& build) {
  std::optional<Result<ShellConfig>> outcome;
  const Status started = runOnConfigThread([&] {
    try {
      outcome.emplace(build(assets));
    } catch (const std::exception& error) {
      outcome.emplace(Failure{error.what()});
    }
  });
  if (!started) fatalError("unable to create thread with 8MiB stack: " + started.error());
  if (!outcome->ok()) {
    std::cerr << "gearloom: the generated application configuration failed during creation: "
              << outcome->error() << std::endl;
    std::exit(kConfigFailureExitStatus);
  }
  return std::move(*outcome).value();
}

}  // namespace gearloom
