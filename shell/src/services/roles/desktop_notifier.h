#pragma once

#include <functional>
#include <string_view>

#include "result.h"

namespace gearloom {

// The event the host dispatches on the page's window when the member activates a notification,
// after bringing the window to the front.
inline constexpr std::string_view kNotificationActivatedScript =
    "window.dispatchEvent(new Event('gearloom:notification-activated'))";

// The desktop's notifications, lent by the host: shown in the application's name, with its icon,
// each in place of the one before.
class DesktopNotifier {
 public:
  using Shown = std::function<void(Status)>;

  virtual ~DesktopNotifier() = default;
  // `done` runs once the desktop took the notification or refused it.
  virtual void show(std::string_view summary, std::string_view body, Shown done) = 0;
};

}  // namespace gearloom
