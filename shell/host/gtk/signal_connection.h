#pragma once

#include <glib-object.h>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {

// A signal handler connected for as long as this object lives. It keeps the handler's id and a
// reference to the instance, and disconnects in its destructor, so a handler never runs after
// the object its data points to is gone, whatever order things are torn down in.
class SignalConnection {
 public:
  SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data)
      : instance_(retain(G_OBJECT(instance))),
        id_(g_signal_connect(instance, signal, handler, data)) {}
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  SignalConnection(SignalConnection&& other) noexcept = default;
  SignalConnection& operator=(SignalConnection&&) = delete;
  ~SignalConnection() {
    if (instance_) g_signal_handler_disconnect(instance_.get(), id_);
  }

 private:
  GPtr<GObject> instance_;
  gulong id_;
};

}  // namespace gearloom
