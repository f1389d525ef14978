#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace gearloom {

// A call the event loop makes later; dropping it first cancels it.
class PendingCall {
 public:
  virtual ~PendingCall() = default;
};

// The event loop's timer, lent by the host.
class EventLoopTimer {
 public:
  virtual ~EventLoopTimer() = default;
  // Runs `task` once on the event loop after `delay`, unless the answer is dropped before.
  virtual std::unique_ptr<PendingCall> after(std::chrono::milliseconds delay,
                                             std::function<void()> task) = 0;
};

}  // namespace gearloom
