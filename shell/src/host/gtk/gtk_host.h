#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/gtk/gobject_ptr.h"
#include "host/gtk/secret_service_store.h"
#include "host/platform_host.h"

namespace gearloom {

// GTK 3 windows with WebKitGTK web views; the dialogs and the URL opener use the main window
// as their parent.
class GtkHost final : public PlatformHost {
 public:
  explicit GtkHost(const LaunchOptions& options);
  ~GtkHost() override;

  std::string newBridgeToken() override;
  void run(const DesktopShell& shell, const ShellConfig& config) override;

  Status openWithDefaultHandler(std::string_view url) override;
  void askSavePath(std::string_view suggestedName,
                   std::function<void(std::optional<std::string>)> done) override;
  void showMessage(std::string_view text) override;
  SecretStore& secretStore() override;
  std::filesystem::path userDataFolder() const override;

 private:
  struct PendingSave {
    GObjectPtr<GtkFileChooserNative> chooser;
    std::function<void(std::optional<std::string>)> done;
  };

  static void onSaveResponse(GtkNativeDialog* dialog, gint response, gpointer self);
  void setParent(GtkWidget* window);

  LaunchOptions options_;
  std::string productName_;
  std::string identifier_;  // set by run(); commands arrive only while it runs
  SecretServiceStore secrets_;
  GtkWindow* parent_ = nullptr;  // weak: cleared when the window is destroyed
  std::map<GtkNativeDialog*, PendingSave> pendingSaves_;
};

}  // namespace gearloom
