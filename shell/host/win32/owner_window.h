#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "host/win32/main_window.h"

namespace gearloom {

// The main window while it exists: the owner of the dialogs, and the message loop that shows them.
class OwnerWindow {
 public:
  void attach(MainWindow* window) { window_ = window; }
  HWND handle() const { return window_ ? window_->handle() : nullptr; }

  // Runs `task` from the message loop once the window exists; at once before that.
  void later(std::function<void()> task) {
    if (window_) return window_->post(std::move(task));
    task();
  }

 private:
  MainWindow* window_ = nullptr;
};

}  // namespace gearloom
