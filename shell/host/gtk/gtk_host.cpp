#include "host/gtk/gtk_host.h"

#include <memory>
#include <vector>

#include "config/shell_config.h"
#include "desktop_shell.h"
#include "fatal.h"
#include "host/gtk/asset_scheme.h"
#include "host/gtk/automation.h"
#include "host/gtk/bring_to_front.h"
#include "host/gtk/input_method.h"
#include "host/gtk/main_window.h"
#include "host/gtk/web_context.h"

namespace gearloom {
namespace {

// The desktop entry the package installs (gearloom.desktop, Icon=gearloom): notifications name
// it, so the desktop shows them with the entry's name and icon.
constexpr char kDesktopEntry[] = "gearloom";

// The member activated a notification: the window comes up and the page is told. `shown` reads
// null once the window is destroyed, and the view goes with it.
void answerNotification(const ParentWindow& shown, WebKitWebView* view) {
  if (!shown.get()) return;
  bringToFront(shown.get());
  webkit_web_view_evaluate_javascript(view, kNotificationActivatedScript.data(),
                                      static_cast<gssize>(kNotificationActivatedScript.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

std::unique_ptr<PlatformHost> createPlatformHost(const LaunchOptions& options,
                                                 const ShellConfig& config) {
  return std::make_unique<GtkHost>(options, config);
}

GtkHost::GtkHost(const LaunchOptions& options, const ShellConfig& config)
    : options_(options),
      config_(config),
      folders_(userFoldersOf(config.identifier)),
      messageBox_(parent_, config.productName),
      notifier_(config.productName, kDesktopEntry, kDesktopEntry) {}

bool GtkHost::handOverToRunningInstance() {
  // A window driven by WebDriver is a private one: it neither claims nor finds the name.
  if (options_.automation) return false;
  instance_.emplace(config_.identifier);
  return instance_->handedOver();
}

PlatformRoles GtkHost::roles() {
  return {.saveDialog = saveDialog_,
          .messageBox = messageBox_,
          .defaultHandler = defaultHandler_,
          .notifier = notifier_,
          .timer = timer_,
          .httpFetcher = fetcher_,
          .secretStore = secrets_,
          .dataFolder = folders_.data,
          .chosenFiles = &chosenFiles_,
          .httpUploader = &uploader_};
}

void GtkHost::run(const DesktopShell& shell) {
  if (!gtk_init_check(nullptr, nullptr)) {
    fatalError("failed to run the application: cannot open the display");
  }
  useBuiltInInputMethodWithoutServer();
  const auto context = createWebContext(folders_);
  registerAssetScheme(context.get(), shell, config_);
  std::optional<AutomationHook> automation;
  if (options_.automation) automation.emplace(context.get(), config_);

  std::vector<std::unique_ptr<MainWindow>> windows;
  std::vector<std::unique_ptr<FileChooser>> choosers;
  for (const WindowSettings& settings : config_.windows) {
    auto window =
        std::make_unique<MainWindow>(context.get(), shell, config_, settings, options_.automation);
    // Closing the window ends the event loop and with it the process.
    g_signal_connect(window->window(), "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    choosers.push_back(
        std::make_unique<FileChooser>(window->view(), GTK_WINDOW(window->window()), chosenFiles_));
    windows.push_back(std::move(window));
  }
  if (windows.empty()) fatalError("failed to set up the main window: the configuration has none");
  parent_.set(windows.front()->window());
  if (instance_) instance_->presentOnActivate(windows.front()->window());
  if (automation) automation->drive(windows.front()->view(), windows.front()->window());
  notifier_.onActivated(
      [this, view = windows.front()->view()] { answerNotification(parent_, view); });

  gtk_main();
  notifier_.onActivated(nullptr);
}

}  // namespace gearloom
