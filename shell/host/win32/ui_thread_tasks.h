#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace gearloom {

// Runs tasks handed over from any thread on the thread that created it, through that thread's
// message loop (a message-only window). Once closed, tasks that still arrive are dropped.
class UiThreadTasks {
 public:
  static std::shared_ptr<UiThreadTasks> create();
  UiThreadTasks(const UiThreadTasks&) = delete;
  UiThreadTasks& operator=(const UiThreadTasks&) = delete;
  ~UiThreadTasks();

  // From any thread.
  void post(std::function<void()> task);
  // From the creating thread.
  void close();

 private:
  UiThreadTasks() = default;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void runPending();

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  HWND window_ = nullptr;
};

}  // namespace gearloom
