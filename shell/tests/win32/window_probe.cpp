// Opens the main window the way the executable does, minus the web view, and prints what a test
// needs to check it, one fact a line:
//   title <text>
//   dpi <dots per inch>
//   client <width> <height>
//   outer <left> <top> <right> <bottom>
//   work <left> <top> <right> <bottom>
//   min-client <width> <height>   (the inner size left by the WM_GETMINMAXINFO answer)
// Then it runs until the window is closed.

#include <windows.h>

#include <cstdio>

#include "config/shell_config.h"
#include "host/win32/main_window.h"
#include "host/win32/window_geometry.h"
#include "os/win32/wide_text.h"

int main() {
  using namespace gearloom;
  const ShellConfig config = buildShellConfig(EmbeddedAssets).value();
  MainWindow window(config.windows.front());
  window.show();
  const HWND handle = window.handle();

  wchar_t title[256] = {};
  GetWindowTextW(handle, title, 256);
  const UINT dpi = GetDpiForWindow(handle);
  RECT client{}, outer{}, work{};
  GetClientRect(handle, &client);
  GetWindowRect(handle, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  work = monitor.rcWork;

  MINMAXINFO limits{};
  SendMessageW(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectExForDpi(&frame, kMainWindowStyle, FALSE, kMainWindowExStyle, dpi);
  const LONG frameWidth = frame.right - frame.left;
  const LONG frameHeight = frame.bottom - frame.top;

  std::printf("title %s\n", narrow(title).c_str());
  std::printf("dpi %u\n", dpi);
  std::printf("client %ld %ld\n", client.right - client.left, client.bottom - client.top);
  std::printf("outer %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
  std::printf("work %ld %ld %ld %ld\n", work.left, work.top, work.right, work.bottom);
  std::printf("min-client %ld %ld\n", limits.ptMinTrackSize.x - frameWidth,
              limits.ptMinTrackSize.y - frameHeight);
  std::fflush(stdout);
  return MainWindow::runMessageLoop();
}
