#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/gtk/gobject_ptr.h"
#include "host/gtk/secret_service_store.h"
#include "host/gtk/signal_connection.h"
#include "host/gtk/single_instance.h"
#include "host/gtk/soup_fetcher.h"
#include "host/gtk/user_folders.h"
#include "host/platform_host.h"

namespace gearloom {

// GTK 3 windows with WebKitGTK web views; the dialogs and the URL opener use the main window
// as their parent.
class GtkHost final : public PlatformHost {
 public:
  GtkHost(const LaunchOptions& options, const ShellConfig& config);
  ~GtkHost() override;

  std::string newBridgeToken() override;
  bool handOverToRunningInstance() override;
  void run(const DesktopShell& shell) override;

  Status openWithDefaultHandler(std::string_view url) override;
  void askSavePath(std::string_view suggestedName,
                   std::function<void(std::optional<std::string>)> done) override;
  void showMessage(std::string_view text) override;
  HttpFetcher& httpFetcher() override;
  SecretStore& secretStore() override;
  std::filesystem::path userDataFolder() const override;

 private:
  struct PendingSave {
    GPtr<GtkFileChooserNative> chooser;
    SignalConnection response;
    std::function<void(std::optional<std::string>)> done;
  };

  static void onSaveResponse(GtkNativeDialog* dialog, gint response, gpointer self);
  void setParent(GtkWidget* window);

  LaunchOptions options_;
  const ShellConfig& config_;
  UserFolders folders_;
  SecretServiceStore secrets_;
  std::optional<SingleInstance> instance_;
  std::unique_ptr<SoupFetcher> fetcher_;  // made at the first download
  GtkWindow* parent_ = nullptr;           // weak: cleared when the window is destroyed
  std::map<GtkNativeDialog*, PendingSave> pendingSaves_;
};

}  // namespace gearloom
