/*
 * Schedules one-shot tasks on GLib's default main context. The returned PendingCall owns the
 * timeout source, so dropping it before the delay removes the source and the task never runs.
 * onTimeout zeroes source_ before running the task, so the destructor does not remove a source
 * that has already fired.
 */
#include "host/gtk/gtk_timer.h"

#include <glib.h>

#include <utility>

namespace gearloom {
namespace {

class TimeoutCall final : public PendingCall {
 public:
  // Registering `this` from the constructor works because the source cannot fire before control
  // returns to the main loop.
  TimeoutCall(std::chrono::milliseconds delay, std::function<void()> task)
      : task_(std::move(task)),
        source_(g_timeout_add(static_cast<guint>(delay.count()), &onTimeout, this)) {}
  TimeoutCall(const TimeoutCall&) = delete;
  TimeoutCall& operator=(const TimeoutCall&) = delete;
  ~TimeoutCall() override {
    if (source_ != 0) g_source_remove(source_);
  }

 private:
  // The task may drop this call: it runs from a copy, after the source is gone.
  static gboolean onTimeout(gpointer data) {
    auto* self = static_cast<TimeoutCall*>(data);
    self->source_ = 0;
    const std::function<void()> task = self->task_;
    task();
    return G_SOURCE_REMOVE;
  }

  std::function<void()> task_;
  guint source_;
};

}  // namespace

std::unique_ptr<PendingCall> GtkTimer::after(std::chrono::milliseconds delay,
                                             std::function<void()> task) {
  return std::make_unique<TimeoutCall>(delay, std::move(task));
}

}  // namespace gearloom
