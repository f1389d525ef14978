#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "services/roles/desktop_notifier.h"

namespace gearloom {

// Notifications as the notification-area balloon of the program's icon (Shell_NotifyIconW with
// NIF_INFO), which needs neither WinRT nor a registered AppUserModelID and which Windows 10 and 11
// show as a toast. The icon appears with the first balloon and stays until the program ends (a
// later balloon replaces the one shown); a click on a balloon runs `onActivated`. Messages reach
// it through a message-only window of its own.
class BalloonNotifier final : public DesktopNotifier {
 public:
  explicit BalloonNotifier(std::string productName) : productName_(std::move(productName)) {}
  ~BalloonNotifier() override;
  BalloonNotifier(const BalloonNotifier&) = delete;
  BalloonNotifier& operator=(const BalloonNotifier&) = delete;

  void show(std::string_view summary, std::string_view body, Shown done) override;
  void onActivated(std::function<void()> activated) { activated_ = std::move(activated); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool ensureIcon();
  void removeIcon();

  std::string productName_;
  HWND window_ = nullptr;
  bool iconShown_ = false;
  std::function<void()> activated_;
};

}  // namespace gearloom
