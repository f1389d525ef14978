#pragma once

#include "services/roles/event_loop_timer.h"

namespace gearloom {

// Thread timers of the UI thread (SetTimer without a window), run by its message loop, also
// inside the modal loops of dialogs and message boxes.
class Win32Timer final : public EventLoopTimer {
 public:
  std::unique_ptr<PendingCall> after(std::chrono::milliseconds delay,
                                     std::function<void()> task) override;
};

}  // namespace gearloom
