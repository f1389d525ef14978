#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>

#include "host/gtk/gobject_ptr.h"
#include "host/gtk/parent_window.h"
#include "host/gtk/signal_connection.h"
#include "services/roles/default_handler.h"
#include "services/roles/native_message_box.h"
#include "services/roles/native_save_dialog.h"

namespace gearloom {

// GtkFileChooserNative in save mode, opened in the user's download folder, modal to the parent.
class GtkSaveDialog final : public NativeSaveDialog {
 public:
  explicit GtkSaveDialog(const ParentWindow& parent) : parent_(parent) {}

  void askSavePath(std::string_view suggestedName, Chosen done) override;

 private:
  struct PendingSave {
    GPtr<GtkFileChooserNative> chooser;
    SignalConnection response;
    Chosen done;
  };

  static void onResponse(GtkNativeDialog* dialog, gint response, gpointer self);

  const ParentWindow& parent_;
  std::map<GtkNativeDialog*, PendingSave> pending_;
};

// A GtkMessageDialog titled with the product's name, modal to the parent, shown and not run.
class GtkMessageBox final : public NativeMessageBox {
 public:
  GtkMessageBox(const ParentWindow& parent, std::string title)
      : parent_(parent), title_(std::move(title)) {}

  void showMessage(std::string_view text, std::function<void()> closed) override;

 private:
  const ParentWindow& parent_;
  std::string title_;
};

// GIO's default application for the address's scheme, launched on the parent's display.
class GtkDefaultHandler final : public DefaultHandler {
 public:
  explicit GtkDefaultHandler(const ParentWindow& parent) : parent_(parent) {}

  Status open(std::string_view url) override;

 private:
  const ParentWindow& parent_;
};

}  // namespace gearloom
