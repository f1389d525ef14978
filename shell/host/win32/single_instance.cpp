#include "host/win32/single_instance.h"

#include "host/win32/main_window.h"
#include "os/win32/wide_text.h"

namespace gearloom {
namespace {

// The running instance may still be making its window; it is given this long to show one.
constexpr int kWindowTries = 20;
constexpr DWORD kWindowTryMs = 100;

void presentRunningWindow() {
  for (int attempt = 0; attempt < kWindowTries; ++attempt) {
    if (HWND window = FindWindowW(kMainWindowClass, nullptr)) {
      // A process the member just started may hand the foreground to another one.
      bringWindowToFront(window);
      return;
    }
    Sleep(kWindowTryMs);
  }
}

}  // namespace

SingleInstance::SingleInstance(const std::string& identifier) {
  // "Local\" is the namespace of the member's own session.
  mutex_ = CreateMutexW(nullptr, FALSE, widen("Local\\" + identifier + ".instance").c_str());
  if (!mutex_ || GetLastError() != ERROR_ALREADY_EXISTS) return;
  handedOver_ = true;
  presentRunningWindow();
}

SingleInstance::~SingleInstance() {
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace gearloom
