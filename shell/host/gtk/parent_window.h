#pragma once

#include <gtk/gtk.h>

namespace gearloom {

// The window that dialogs and launched programs belong to, held weakly: it reads null once the
// window is destroyed, and before there is one.
class ParentWindow {
 public:
  ParentWindow() = default;
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;
  ~ParentWindow() { set(nullptr); }

  void set(GtkWidget* window) {
    if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), weakSlot());
    window_ = window ? GTK_WINDOW(window) : nullptr;
    if (window_) g_object_add_weak_pointer(G_OBJECT(window_), weakSlot());
  }
  GtkWindow* get() const { return window_; }

 private:
  gpointer* weakSlot() { return reinterpret_cast<gpointer*>(&window_); }

  GtkWindow* window_ = nullptr;
};

}  // namespace gearloom
