#include "host/win32/win32_timer.h"

#include <windows.h>

#include <map>
#include <utility>

namespace gearloom {
namespace {

class ThreadTimerCall;

// A thread timer's callback is told only the timer's id.
std::map<UINT_PTR, ThreadTimerCall*>& callsById() {
  static std::map<UINT_PTR, ThreadTimerCall*> calls;
  return calls;
}

class ThreadTimerCall final : public PendingCall {
 public:
  ThreadTimerCall(std::chrono::milliseconds delay, std::function<void()> task)
      : task_(std::move(task)),
        id_(SetTimer(nullptr, 0, static_cast<UINT>(delay.count()), &onTimer)) {
    if (id_ != 0) callsById()[id_] = this;
  }
  ThreadTimerCall(const ThreadTimerCall&) = delete;
  ThreadTimerCall& operator=(const ThreadTimerCall&) = delete;
  ~ThreadTimerCall() override { stop(); }

 private:
  void stop() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    callsById().erase(id_);
    id_ = 0;
  }

  // The task may drop this call: it runs from a copy, after the timer is gone.
  static void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = callsById().find(id);
    if (found == callsById().end()) {
      KillTimer(nullptr, id);
      return;
    }
    ThreadTimerCall* self = found->second;
    self->stop();
    const std::function<void()> task = self->task_;
    task();
  }

  std::function<void()> task_;
  UINT_PTR id_;
};

}  // namespace

std::unique_ptr<PendingCall> Win32Timer::after(std::chrono::milliseconds delay,
                                               std::function<void()> task) {
  return std::make_unique<ThreadTimerCall>(delay, std::move(task));
}

}  // namespace gearloom
