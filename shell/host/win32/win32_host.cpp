/*
 * Builds the Win32 platform host and runs the application's main window. The constructor only
 * prepares state: it resolves the per-user data folder and gives the owner wrapper to the dialog
 * services. COM, the web runtime and the window are set up in run, which blocks in the message
 * loop and afterwards detaches everything that refers to the destroyed window. The destructor
 * undoes COM only if run initialised it.
 */
#include "host/win32/win32_host.h"

#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "fatal.h"
#include "host/win32/app_identity.h"
#include "host/win32/failure_messages.h"
#include "host/win32/runtime_locator.h"
#include "host/win32/web_view_host.h"
#include "os/platform_file.h"

namespace gearloom {

namespace {

// Returns the Local AppData folder joined with the identifier, or an empty path when the known
// folder cannot be resolved; KF_FLAG_CREATE creates Local AppData if it is absent.
std::filesystem::path localAppDataFolder(std::string_view identifier) {
  PWSTR localAppData = nullptr;
  std::filesystem::path folder;
  if (SUCCEEDED(
          SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &localAppData))) {
    folder = std::filesystem::path(localAppData) / pathFromUtf8(identifier);
  }
  CoTaskMemFree(localAppData);
  return folder;
}

}  // namespace

std::unique_ptr<PlatformHost> createPlatformHost(const LaunchOptions& options,
                                                 const ShellConfig& config) {
  return std::make_unique<Win32Host>(options, config);
}

Win32Host::Win32Host(const LaunchOptions&, const ShellConfig& config)
    : config_(config),
      dataFolder_(localAppDataFolder(config.identifier)),
      messageBox_(owner_, config.productName),
      notifier_(config.productName) {}

Win32Host::~Win32Host() {
  // comReady_ is set only after a successful CoInitializeEx, so this call always matches one
  // initialisation.
  if (comReady_) CoUninitialize();
}

bool Win32Host::handOverToRunningInstance() {
  // Held in a member so the guard lasts as long as the host, not just this call.
  instance_.emplace(config_.identifier);
  return instance_->handedOver();
}

PlatformRoles Win32Host::roles() {
  return {.saveDialog = saveDialog_,
          .messageBox = messageBox_,
          .defaultHandler = defaultHandler_,
          .notifier = notifier_,
          .timer = timer_,
          .httpFetcher = fetcher_,
          .secretStore = credentials_,
          .dataFolder = dataFolder_};
}

void Win32Host::run(const DesktopShell& shell) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    fatalError("failed to run the application: COM cannot be initialised");
  }
  comReady_ = true;
  // Without it the taskbar groups by the executable's path instead: the program still runs.
  static_cast<void>(claimApplicationIdentity(config_.identifier));

  // Before any window: without the runtime there is nothing to show in it.
  const auto runtime = loadInstalledRuntime();
  if (!runtime) {
    endWithMessage(nullptr, config_.productName, missingRuntimeText(config_.productName),
                   "failed to set up the web view: " + runtime.error());
  }
  if (config_.windows.empty()) {
    fatalError("failed to set up the main window: the configuration has none");
  }

  // Only the first configured window is created; any further entries are not opened here.
  const WindowSettings& settings = config_.windows.front();
  MainWindow window(settings);
  owner_.attach(&window);
  WebViewHost view(*runtime, dataFolder_ / "EBWebView", window, shell, defaultHandler_, config_,
                   settings);
  // A click on a notification brings the window up and tells the page.
  notifier_.onActivated([&window, &view] {
    window.bringToFront();
    view.runScript(kNotificationActivatedScript);
  });
  window.show();
  // Blocks until the message loop ends; the window and the view live on this stack frame for the
  // whole run.
  MainWindow::runMessageLoop();
  // Cleared before the window and the view go out of scope, because the callback holds references
  // to both.
  notifier_.onActivated(nullptr);
  // Detached so the owner no longer refers to the window that is about to be destroyed.
  owner_.attach(nullptr);
}

}  // namespace gearloom
