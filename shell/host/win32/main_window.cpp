/*
 * Creates and runs the product's top-level window. The constructor registers the window class once
 * per process, sizes the window for the primary monitor's work area and DPI, and passes `this`
 * through CreateWindowExW. The static procedure binds the handle to the object on WM_NCCREATE, and
 * later messages reach handle() through GWLP_USERDATA. Callbacks set by the on* methods run from
 * handle(), and post() queues tasks that run on a private WM_APP message. WM_DESTROY clears the
 * handle and posts the quit message that ends runMessageLoop.
 */
#include "host/win32/main_window.h"

#include <shellscalingapi.h>

#include "fatal.h"
#include "host/win32/window_geometry.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

// A private message in the WM_APP range; one such message may run several queued tasks.
constexpr UINT kRunTasksMessage = WM_APP + 1;
// The icon group of the executable's resources.
constexpr WORD kIconResource = 32512;

HICON productIcon(int metricX, int metricY) {
  // LR_SHARED leaves the icon owned by the system, so it is never destroyed here; its size comes
  // from the given system metrics.
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource),
                                       IMAGE_ICON, GetSystemMetrics(metricX),
                                       GetSystemMetrics(metricY), LR_DEFAULTCOLOR | LR_SHARED));
}

void registerWindowClass(WNDPROC procedure) {
  // The static local runs the registration once per process; later windows reuse its result and
  // its procedure, and a failed first attempt stops every later window too.
  static const bool registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = productIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = productIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one, which is how WNDCLASSEX takes a system colour as its
    // background brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  if (!registered) {
    fatalError("failed to set up the main window: " + systemErrorText(GetLastError()));
  }
}

struct PrimaryMonitor {
  RECT workArea;
  UINT dpi;
};

PrimaryMonitor primaryMonitor() {
  // The point (0, 0) lies on the primary monitor.
  const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  UINT dpiX = USER_DEFAULT_SCREEN_DPI, dpiY = USER_DEFAULT_SCREEN_DPI;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) {
    // Reset, because a failed call may have left dpiX changed.
    dpiX = USER_DEFAULT_SCREEN_DPI;
  }
  return PrimaryMonitor{info.rcWork, dpiX};
}

}  // namespace

MainWindow::MainWindow(const WindowSettings& settings)
    : minWidth_(settings.minWidth), minHeight_(settings.minHeight) {
  registerWindowClass(&MainWindow::procedure);
  const PrimaryMonitor monitor = primaryMonitor();
  const RECT outer =
      centredOuterRect(settings.width, settings.height, monitor.dpi, monitor.workArea);
  DWORD style = kMainWindowStyle;
  // Without a sizing border or maximise box the user cannot resize the window; the minimum from
  // WM_GETMINMAXINFO still applies.
  if (!settings.resizable) style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  // The title is set once here; the page's document title never reaches it.
  window_ =
      CreateWindowExW(kMainWindowExStyle, kMainWindowClass, widen(settings.title).c_str(), style,
                      outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                      nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) {
    fatalError("failed to set up the main window: " + systemErrorText(GetLastError()));
  }
}

MainWindow::~MainWindow() {
  if (window_) {
    // Cleared before destroying, so messages sent during destruction find no object and go to
    // DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void MainWindow::onClientResized(std::function<void(const RECT&)> handler) {
  resized_ = std::move(handler);
  RECT client{};
  GetClientRect(window_, &client);
  // Called at once with the current client rectangle, so the handler can lay out its content
  // before any WM_SIZE arrives.
  resized_(client);
}

void MainWindow::onFocused(std::function<void()> handler) {
  focused_ = std::move(handler);
}

void MainWindow::onMoved(std::function<void()> handler) {
  moved_ = std::move(handler);
}

void MainWindow::onVisibilityChanged(std::function<void(bool)> handler) {
  visibilityChanged_ = std::move(handler);
}

void MainWindow::post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  // One message per task; a message that finds the queue already emptied by an earlier one does
  // nothing.
  PostMessageW(window_, kRunTasksMessage, 0, 0);
}

void MainWindow::show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  SetFocus(window_);
}

void bringWindowToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

void MainWindow::bringToFront() {
  bringWindowToFront(window_);
}

int MainWindow::runMessageLoop() {
  MSG message{};
  // GetMessageW answers 0 for WM_QUIT and -1 on error, and both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // WM_QUIT's wParam is the code given to PostQuitMessage, 0 from WM_DESTROY.
  return static_cast<int>(message.wParam);
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE brings the last argument of CreateWindowExW. Messages sent before it find no
  // object and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(creation->lpCreateParams);
    // Set here because CreateWindowExW has not returned yet, and handlers that run during creation
    // use window_.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // Unbinds on the last message so that nothing reaches the object after it; this message is still
  // handled.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return self->handle(window, message, wParam, lParam);
}

// `window` is the handle the message came with: this object's own is gone after WM_DESTROY,
// and WM_NCDESTROY still arrives after it.
LRESULT MainWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      // The minimum is for the inner area, at the DPI of the monitor the window is on now.
      const SIZE minimum = outerSizeForClient(minWidth_, minHeight_, GetDpiForWindow(window_));
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      // Applies the rectangle the system suggests for the new DPI; the resulting WM_SIZE then
      // reaches resized_.
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      // A minimised web view is hidden, so it stops rendering until it is shown again.
      const bool minimised = wParam == SIZE_MINIMIZED;
      if (minimised != minimised_) {
        minimised_ = minimised;
        if (visibilityChanged_) visibilityChanged_(!minimised);
      }
      // Skipped while minimised, when the client area is empty.
      if (resized_ && !minimised) {
        RECT client{};
        GetClientRect(window_, &client);
        resized_(client);
      }
      return 0;
    }
    case WM_MOVE:
      // The web view places its pop-ups and reports its position to accessibility tools from
      // where it thinks the window is.
      if (moved_) moved_();
      return 0;
    case WM_SETFOCUS:
      if (focused_) focused_();
      return 0;
    case kRunTasksMessage:
      runPostedTasks();
      return 0;
    case WM_DESTROY:
      // Cleared so that handle() answers null from here on.
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void MainWindow::runPostedTasks() {
  while (!tasks_.empty()) {
    // Taken out of the queue before it runs, so a task that posts another only appends, and the
    // new task runs in this same pass.
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
  }
}

}  // namespace gearloom
