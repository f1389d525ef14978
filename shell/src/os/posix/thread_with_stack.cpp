/*
 * Runs a job on a pthread with a chosen stack size and joins it before returning. The Job record
 * lives on the caller's stack, which works only because the caller waits for the thread. runJob
 * names the thread and then runs the job.
 */
#include "os/thread_with_stack.h"

#include <pthread.h>

#include <cstring>

namespace gearloom {
namespace {

struct Job {
  const char* name;
  const std::function<void()>* run;
};

void* runJob(void* argument) {
  const Job& job = *static_cast<const Job*>(argument);
  // Linux limits thread names to 15 characters; with a longer name this call fails and the thread
  // keeps its inherited name.
  pthread_setname_np(pthread_self(), job.name);
  (*job.run)();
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

Status runOnThreadWithStack(std::size_t stackSize, const char* name,
                            const std::function<void()>& job) {
  ThreadAttributes attributes;
  if (const int error = pthread_attr_setstacksize(attributes.get(), stackSize)) {
    return Failure{std::strerror(error)};
  }
  Job described{name, &job};
  pthread_t thread;
  if (const int error = pthread_create(&thread, attributes.get(), runJob, &described)) {
    return Failure{std::strerror(error)};
  }
  pthread_join(thread, nullptr);
  return Done{};
}

}  // namespace gearloom
