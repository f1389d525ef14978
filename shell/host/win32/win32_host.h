#pragma once

#include <filesystem>
#include <optional>

#include "config/shell_config.h"
#include "host/fetcher_on_first_use.h"
#include "host/platform_host.h"
#include "host/win32/balloon_notifier.h"
#include "host/win32/credential_store.h"
#include "host/win32/owner_window.h"
#include "host/win32/single_instance.h"
#include "host/win32/win32_desktop_services.h"
#include "host/win32/win32_timer.h"
#include "host/win32/winhttp_fetcher.h"

namespace gearloom {

// Win32 windows with WebView2 views; the dialogs use the main window as their owner.
class Win32Host final : public PlatformHost {
 public:
  // The configuration must outlive the host.
  Win32Host(const LaunchOptions& options, const ShellConfig& config);
  ~Win32Host() override;

  bool handOverToRunningInstance() override;
  PlatformRoles roles() override;
  void run(const DesktopShell& shell) override;

 private:
  const ShellConfig& config_;
  // %LOCALAPPDATA%\<identifier>: the web view's profile and the fallback token file live here.
  std::filesystem::path dataFolder_;
  OwnerWindow owner_;
  Win32SaveDialog saveDialog_{owner_};
  Win32MessageBox messageBox_;
  Win32DefaultHandler defaultHandler_{owner_};
  Win32Timer timer_;
  CredentialStore credentials_;
  BalloonNotifier notifier_;
  std::optional<SingleInstance> instance_;
  FetcherOnFirstUse<WinHttpFetcher> fetcher_;
  bool comReady_ = false;
};

}  // namespace gearloom
