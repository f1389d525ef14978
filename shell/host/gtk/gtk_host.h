/*
 * Holds each platform role as a member, so the references that roles() hands out stay valid for
 * the host's lifetime.
 */
#pragma once

#include <optional>

#include "host/fetcher_on_first_use.h"
#include "host/gtk/file_chooser.h"
#include "host/gtk/freedesktop_notifier.h"
#include "host/gtk/gtk_desktop_services.h"
#include "host/gtk/gtk_timer.h"
#include "host/gtk/parent_window.h"
#include "host/gtk/secret_service_store.h"
#include "host/gtk/single_instance.h"
#include "host/gtk/soup_fetcher.h"
#include "host/gtk/soup_uploader.h"
#include "host/gtk/user_folders.h"
#include "host/platform_host.h"

namespace gearloom {

// GTK 3 windows with WebKitGTK web views; the dialogs and the URL opener use the main window
// as their parent.
class GtkHost final : public PlatformHost {
 public:
  GtkHost(const LaunchOptions& options, const ShellConfig& config);

  bool handOverToRunningInstance() override;
  PlatformRoles roles() override;
  void run(const DesktopShell& shell) override;

 private:
  LaunchOptions options_;
  const ShellConfig& config_;
  UserFolders folders_;
  // Members are initialised in declaration order, so the dialogs, message box and opener bind to
  // parent_ after it exists; run sets its window later.
  ParentWindow parent_;
  GtkSaveDialog saveDialog_{parent_};
  GtkMessageBox messageBox_;
  GtkDefaultHandler defaultHandler_{parent_};
  GtkTimer timer_;
  SecretServiceStore secrets_;
  FreedesktopNotifier notifier_;
  // Set only by handOverToRunningInstance without automation; run then lets it present the first
  // window.
  std::optional<SingleInstance> instance_;
  FetcherOnFirstUse<SoupFetcher> fetcher_;
  // Given fileFactsOnDisk as its way to look up a path's facts.
  ChosenFiles chosenFiles_{fileFactsOnDisk};
  SoupUploader uploader_;
};

}  // namespace gearloom
