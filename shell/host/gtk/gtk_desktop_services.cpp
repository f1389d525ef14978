/*
 * Backs the save dialog, message box and URL opener with GTK, each relative to the shared parent
 * window. askSavePath is asynchronous: it keeps the chooser, its response connection and the
 * callback in pending_, keyed by the dialog. onResponse takes them out and reports a path or
 * nothing. The message box is shown without waiting for it. The opener launches GIO's default
 * handler synchronously and turns its error into a Failure.
 */
#include "host/gtk/gtk_desktop_services.h"

#include <string>

#include "host/gtk/native_labels.h"

namespace gearloom {
namespace {

// The user's download folder (XDG), else the home folder; never the process's working folder.
const char* saveFolder() {
  // The XDG lookup may return null or a folder that does not exist; in both cases the home folder
  // is used.
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR)) return downloads;
  return g_get_home_dir();
}

}  // namespace

void GtkSaveDialog::askSavePath(std::string_view suggestedName, Chosen done) {
  // Without labels of ours, GTK gives the buttons its own, in the member's language.
  GPtr<GtkFileChooserNative> chooser(gtk_file_chooser_native_new(
      saveDialogTitle().c_str(), parent_.get(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
  GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser.get());
  gtk_file_chooser_set_do_overwrite_confirmation(fileChooser, TRUE);
  gtk_file_chooser_set_current_folder(fileChooser, saveFolder());
  if (!suggestedName.empty()) {
    gtk_file_chooser_set_current_name(fileChooser, std::string(suggestedName).c_str());
  }
  GtkNativeDialog* dialog = GTK_NATIVE_DIALOG(chooser.get());
  gtk_native_dialog_set_modal(dialog, TRUE);
  SignalConnection response(dialog, "response", G_CALLBACK(&GtkSaveDialog::onResponse), this);
  // Keyed by the dialog, so several saves can be open at once and each response finds its own
  // callback; holding the chooser keeps the dialog alive until it answers.
  pending_.emplace(dialog, PendingSave{std::move(chooser), std::move(response), std::move(done)});
  gtk_native_dialog_show(dialog);
}

void GtkSaveDialog::onResponse(GtkNativeDialog* dialog, gint response, gpointer self) {
  auto& pending = static_cast<GtkSaveDialog*>(self)->pending_;
  const auto found = pending.find(dialog);
  // A response for a dialog no longer pending is ignored, so this handler runs done at most once
  // per save.
  if (found == pending.end()) return;
  // Moved out and erased before done runs, so done may start another save while the chooser lives
  // until this function returns.
  PendingSave save = std::move(found->second);
  pending.erase(found);

  std::optional<std::string> chosen;
  // Cancel, closing the dialog or any other response gives nullopt, as does an accepted choice
  // that has no local path.
  if (response == GTK_RESPONSE_ACCEPT) {
    const GPtr<char> path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    if (path) chosen = path.get();
  }
  save.done(std::move(chosen));
}

void GtkMessageBox::showMessage(std::string_view text, std::function<void()> closed) {
  GtkWidget* box =
      gtk_message_dialog_new(parent_.get(), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                             GTK_BUTTONS_OK, "%s", std::string(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), title_.c_str());
  gtk_window_set_modal(GTK_WINDOW(box), TRUE);
  // The box owns `closed` until it is answered; one destroyed with its parent never calls it.
  g_signal_connect_data(
      box, "response", G_CALLBACK(+[](GtkWidget* answered, gint, gpointer data) {
        // Copied first, because destroying the widget disconnects this handler and runs the
        // deleter that frees `data`.
        const std::function<void()> told = *static_cast<std::function<void()>*>(data);
        gtk_widget_destroy(answered);
        told();
      }),
      std::make_unique<std::function<void()>>(std::move(closed)).release(),
      [](gpointer data, GClosure*) { delete static_cast<std::function<void()>*>(data); },
      static_cast<GConnectFlags>(0));
  // Shown, never run: the page's alert must not wait for the box to be closed.
  gtk_widget_show(box);
}

// Without a parent window, the launch context stays null and GIO launches without one.
Status GtkDefaultHandler::open(std::string_view url) {
  const std::string address(url);
  GPtr<GdkAppLaunchContext> launch;
  if (GtkWindow* parent = parent_.get()) {
    launch.reset(gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(parent))));
  }
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), G_APP_LAUNCH_CONTEXT(launch.get()),
                                         &error)) {
    return Failure{"failed to open " + address + ": " + error->message};
  }
  return Done{};
}

}  // namespace gearloom
