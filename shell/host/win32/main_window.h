#pragma once

#include <windows.h>

#include <deque>
#include <functional>

#include "config/shell_config.h"

namespace gearloom {

// The window class of the main window; a second start finds the running window by it.
inline constexpr wchar_t kMainWindowClass[] = L"GearloomMainWindow";

// Un-minimises a top-level window, of this process or another, and makes it the foreground one.
void bringWindowToFront(HWND window);

// The top-level window of one WindowSettings: fixed title, inner size centred on the primary
// monitor's work area, a minimum inner size, per-monitor DPI scaling. Destroying it ends the
// message loop and with it the process.
class MainWindow {
 public:
  explicit MainWindow(const WindowSettings& settings);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  HWND handle() const { return window_; }

  // Called with the client rectangle whenever it changes, and when set.
  void onClientResized(std::function<void(const RECT&)> handler);
  // Called when the window gets the keyboard focus.
  void onFocused(std::function<void()> handler);
  // Called when the window has moved on the screen.
  void onMoved(std::function<void()> handler);
  // Called with false when the window is minimised, with true when it is shown again.
  void onVisibilityChanged(std::function<void(bool)> handler);

  // Runs `task` from the message loop, after the current message has been handled. Modal
  // dialogs start this way, never inside a web view's event handler.
  void post(std::function<void()> task);

  void show();
  // Un-minimises the window and makes it the foreground window.
  void bringToFront();

  // Dispatches messages until the window is destroyed; answers WM_QUIT's exit code.
  static int runMessageLoop();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void runPostedTasks();

  int minWidth_;
  int minHeight_;
  HWND window_ = nullptr;
  std::function<void(const RECT&)> resized_;
  std::function<void()> focused_;
  std::function<void()> moved_;
  std::function<void(bool)> visibilityChanged_;
  bool minimised_ = false;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace gearloom
