#pragma once

#include "services/roles/event_loop_timer.h"

namespace gearloom {

// GLib's timeout sources on the default main context.
class GtkTimer final : public EventLoopTimer {
 public:
  std::unique_ptr<PendingCall> after(std::chrono::milliseconds delay,
                                     std::function<void()> task) override;
};

}  // namespace gearloom
