/*
 * Moves work onto the creating thread. post queues a task under the mutex and posts a wake-up
 * message to a message-only window, and that window's procedure drains the queue on the creating
 * thread. close detaches the window, so posts that come later are dropped.
 */
#include "host/win32/ui_thread_tasks.h"

#include <utility>

#include "host/win32/message_window.h"

namespace gearloom {
namespace {

constexpr wchar_t kWindowClass[] = L"GearloomUiThreadTasks";
constexpr UINT kRunTasksMessage = WM_APP + 7;

}  // namespace

std::shared_ptr<UiThreadTasks> UiThreadTasks::create() {
  // Built with new because the constructor is private; the window is handed the raw pointer, which
  // stays valid while the returned shared_ptr lives.
  std::shared_ptr<UiThreadTasks> tasks(new UiThreadTasks());
  tasks->window_ = createMessageWindow(kWindowClass, &procedure, tasks.get());
  return tasks;
}

UiThreadTasks::~UiThreadTasks() {
  close();
}

void UiThreadTasks::post(std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  if (!window_) return;
  tasks_.push_back(std::move(task));
  PostMessageW(window_, kRunTasksMessage, 0, 0);
}

void UiThreadTasks::close() {
  HWND window = nullptr;
  std::deque<std::function<void()>> dropped;
  {
    const std::lock_guard lock(mutex_);
    window = std::exchange(window_, nullptr);
    // The dropped tasks are destroyed after the lock is released, so a task whose destruction
    // posts again does not block on this non-recursive mutex.
    dropped.swap(tasks_);
  }
  if (window) DestroyWindow(window);
}

LRESULT CALLBACK UiThreadTasks::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kRunTasksMessage) return DefWindowProcW(window, message, wParam, lParam);
  if (auto* tasks = messageWindowOwner<UiThreadTasks>(window)) tasks->runPending();
  return 0;
}

void UiThreadTasks::runPending() {
  // One message can run several tasks, and a later message may then find the queue empty. Each
  // task runs unlocked, so it may post more.
  for (;;) {
    std::function<void()> task;
    {
      const std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

}  // namespace gearloom
