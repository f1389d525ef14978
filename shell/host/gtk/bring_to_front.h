#pragma once

#include <gtk/gtk.h>

namespace gearloom {

// Shows the window un-minimised, raised and focused, as a launcher's click would.
inline void bringToFront(GtkWindow* window) {
  gtk_window_deiconify(window);
  gtk_window_present(window);
}

}  // namespace gearloom
