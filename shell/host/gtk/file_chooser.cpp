/*
 * Answers the web view's file-input requests with a native open dialog, and reads file facts from
 * disk. onRunFileChooser builds a modal dialog that follows the request's multiple-selection flag
 * and MIME filter. It packs the dialog, the retained request and the ChosenFiles record into a
 * heap OpenChooser for onResponse, then returns TRUE so WebKit shows no chooser of its own.
 * onResponse either cancels the request or records the chosen paths and selects them for the page.
 */
#include "host/gtk/file_chooser.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "host/gtk/native_labels.h"

namespace gearloom {
namespace {

// A chooser on screen and the page's request it answers.
struct OpenChooser {
  GPtr<GtkFileChooserNative> chooser;
  GPtr<WebKitFileChooserRequest> request;
  ChosenFiles* chosen;
};

void onResponse(GtkNativeDialog*, gint response, gpointer data) {
  // Adopting the bundle here frees it, with its dialog and request handles, on the cancel path and
  // the accept path alike.
  const std::unique_ptr<OpenChooser> open(static_cast<OpenChooser*>(data));
  if (response != GTK_RESPONSE_ACCEPT)
    return webkit_file_chooser_request_cancel(open->request.get());
  GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(open->chooser.get()));
  std::vector<std::filesystem::path> paths;
  std::vector<const gchar*> names;
  for (GSList* file = files; file; file = file->next) {
    paths.emplace_back(static_cast<const char*>(file->data));
    names.push_back(static_cast<const gchar*>(file->data));
  }
  // WebKit takes a null-terminated array. The names still point into files, which is freed only
  // after select_files has used them.
  names.push_back(nullptr);
  open->chosen->record(paths);
  webkit_file_chooser_request_select_files(open->request.get(), names.data());
  g_slist_free_full(files, g_free);
}

}  // namespace

std::optional<FileFacts> fileFactsOnDisk(const std::filesystem::path& path) {
  struct stat facts {};
  // Only a regular file yields facts: a failed stat, such as on a missing path, or a directory
  // gives nullopt.
  if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
  // As an example of the time, tv_sec 12 and tv_nsec 345678901 give 12345 ms; anything below a
  // millisecond is dropped.
  return FileFacts{.name = path.filename().string(),
                   .size = static_cast<std::uint64_t>(facts.st_size),
                   .modifiedMs = static_cast<std::int64_t>(facts.st_mtim.tv_sec) * 1000 +
                                 facts.st_mtim.tv_nsec / 1'000'000};
}

FileChooser::FileChooser(WebKitWebView* view, GtkWindow* parent, ChosenFiles& chosen)
    : parent_(parent),
      chosen_(chosen),
      connection_(view, "run-file-chooser", G_CALLBACK(&onRunFileChooser), this) {}

gboolean FileChooser::onRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request,
                                       gpointer data) {
  auto* self = static_cast<FileChooser*>(data);
  const std::string title = openDialogTitle();
  GPtr<GtkFileChooserNative> chooser(gtk_file_chooser_native_new(
      title.c_str(), self->parent_, GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr));
  GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser.get());
  gtk_file_chooser_set_select_multiple(fileChooser,
                                       webkit_file_chooser_request_get_select_multiple(request));
  if (GtkFileFilter* filter = webkit_file_chooser_request_get_mime_types_filter(request)) {
    gtk_file_chooser_set_filter(fileChooser, filter);
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser.get()), TRUE);
  GtkNativeDialog* dialog = GTK_NATIVE_DIALOG(chooser.get());
  // The bundle's ownership passes through release to the signal's data pointer; onResponse takes
  // it back into a unique_ptr.
  g_signal_connect(dialog, "response", G_CALLBACK(&onResponse),
                   std::make_unique<OpenChooser>(
                       OpenChooser{std::move(chooser), retain(request), &self->chosen_})
                       .release());
  gtk_native_dialog_show(dialog);
  return TRUE;
}

}  // namespace gearloom
