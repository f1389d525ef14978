#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/shell_config.h"
#include "host/platform_host.h"
#include "host/win32/credential_store.h"
#include "host/win32/main_window.h"
#include "host/win32/winhttp_fetcher.h"

namespace gearloom {

// Win32 windows with WebView2 views; the dialogs use the main window as their owner.
class Win32Host final : public PlatformHost {
 public:
  // The configuration must outlive the host.
  Win32Host(const LaunchOptions& options, const ShellConfig& config);
  ~Win32Host() override;

  std::string newBridgeToken() override;
  void run(const DesktopShell& shell) override;

  Status openWithDefaultHandler(std::string_view url) override;
  void askSavePath(std::string_view suggestedName,
                   std::function<void(std::optional<std::string>)> done) override;
  void showMessage(std::string_view text) override;
  HttpFetcher& httpFetcher() override;
  SecretStore& secretStore() override;
  std::filesystem::path userDataFolder() const override;

 private:
  // Runs `task` from the message loop once the window exists; at once before that.
  void later(std::function<void()> task);

  const ShellConfig& config_;
  // %LOCALAPPDATA%\<identifier>: the web view's profile and the fallback token file live here.
  std::filesystem::path dataFolder_;
  CredentialStore credentials_;
  std::unique_ptr<WinHttpFetcher> fetcher_;  // made at the first download
  MainWindow* window_ = nullptr;
  bool comReady_ = false;
};

}  // namespace gearloom
