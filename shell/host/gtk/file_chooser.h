#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

#include "host/gtk/signal_connection.h"
#include "services/uploads/chosen_files.h"

namespace gearloom {

// The facts of the regular file at `path` as a page sees them, or nothing.
std::optional<FileFacts> fileFactsOnDisk(const std::filesystem::path& path);

// Answers the page's file inputs with the native file chooser, and records what the member chose,
// so that the shell may later send those files, and only those, for the page.
class FileChooser {
 public:
  FileChooser(WebKitWebView* view, GtkWindow* parent, ChosenFiles& chosen);

 private:
  static gboolean onRunFileChooser(WebKitWebView* view, WebKitFileChooserRequest* request,
                                   gpointer data);

  GtkWindow* parent_;
  ChosenFiles& chosen_;
  SignalConnection connection_;
};

}  // namespace gearloom
