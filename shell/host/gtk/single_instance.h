#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {

// One running instance per desktop session. The first start owns a well-known name on the
// session bus (the configuration's identifier) and answers org.freedesktop.Application.Activate
// there by presenting its window; a later start finds the name taken, asks the owner to present
// itself and is told to end. Without a session bus every start runs on its own.
class SingleInstance {
 public:
  explicit SingleInstance(const std::string& identifier);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another instance runs and was asked to come to the front.
  bool handedOver() const { return handedOver_; }
  // The window that Activate brings to the front (un-minimised); weakly held.
  void presentOnActivate(GtkWidget* window);

 private:
  static void onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                           const char* method, GVariant*, GDBusMethodInvocation* invocation,
                           gpointer self);

  GPtr<GDBusConnection> bus_;
  guint registration_ = 0;
  bool handedOver_ = false;
  GtkWindow* window_ = nullptr;
};

}  // namespace gearloom
