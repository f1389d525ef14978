#include "host/gtk/main_window.h"

#include <string>

#include "bridge/origin_policy.h"
#include "fatal.h"
#include "host/gtk/context_menu.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/navigation_policy.h"
#include "host/gtk/view_identity.h"
#include "page_scripts.h"

namespace gearloom {
namespace {

GPtr<GdkPixbuf> iconPixbuf(const WindowIcon& icon) {
  const GPtr<GBytes> pixels(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  return GPtr<GdkPixbuf>(gdk_pixbuf_new_from_bytes(pixels.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                   WindowIcon::kSize, WindowIcon::kSize,
                                                   WindowIcon::kSize * 4));
}

// The page scripts run in the top frame of packaged pages only, before the page's own script,
// and the bridge's relay beside them in the shell's own script world.
GPtr<WebKitUserContentManager> contentManagerWith(const DesktopShell& shell) {
  GPtr<WebKitUserContentManager> manager(webkit_user_content_manager_new());
  const std::string packagedPages = std::string(kInternalOrigin) + "/*";
  const char* const allowList[] = {packagedPages.c_str(), nullptr};
  constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_TOP_FRAME;
  constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
  const auto add = [&](WebKitUserScript* script) {
    webkit_user_content_manager_add_script(manager.get(), GPtr<WebKitUserScript>(script).get());
  };
  const std::string relay = shell.withBridgeToken(page_scripts::kBridgeRelay);
  add(webkit_user_script_new_for_world(relay.c_str(), kFrames, kTime, kBridgeWorld, allowList,
                                       nullptr));
  for (const std::string& source : shell.pageScripts()) {
    add(webkit_user_script_new(source.c_str(), kFrames, kTime, allowList, nullptr));
  }
  return manager;
}

void applySettings(GtkWindow* window, const WindowSettings& settings, const WindowIcon& icon) {
  // Set once: the page's document title never reaches the window (notify::title stays unconnected).
  gtk_window_set_title(window, settings.title.c_str());
  gtk_window_set_default_size(window, settings.width, settings.height);
  GdkGeometry limits{};
  limits.min_width = settings.minWidth;
  limits.min_height = settings.minHeight;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, settings.resizable);
  if (settings.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_icon(window, iconPixbuf(icon).get());
}

// A new load, the reload after a failed web process among them, replaces the page.
void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer shell) {
  if (event == WEBKIT_LOAD_STARTED) static_cast<const DesktopShell*>(shell)->pageLeft();
}

}  // namespace

MainWindow::MainWindow(WebKitWebContext* context, const DesktopShell& shell,
                       const ShellConfig& config, const WindowSettings& settings,
                       bool controlledByAutomation)
    : messages_(shell),
      productName_(config.productName),
      url_(settings.url),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
  applySettings(GTK_WINDOW(window_), settings, config.windowIcon);

  const auto contentManager = contentManagerWith(shell);
  view_ =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                          //
                                   "web-context", context,                        //
                                   "user-content-manager", contentManager.get(),  //
                                   "is-controlled-by-automation", controlledByAutomation, nullptr));
  // Measured with bench/startup.sh: without compositing the page paints sooner and the web
  // process needs about 90 MiB less, and the interface has nothing that needs the GPU.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view_),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  setWindowLabel(view_, settings.label);
  limitContextMenuToTextEditing(view_);
  keepToPackagedPages(view_);
  messages_.attach(contentManager.get(), view_);
  terminated_.emplace(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  // The page a download or a dialog was started for is gone once another load starts; the shell
  // outlives the window and its view.
  g_signal_connect(view_, "load-changed", G_CALLBACK(&onLoadChanged),
                   const_cast<DesktopShell*>(&shell));

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  webkit_web_view_load_uri(view_, settings.url.c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::onWebProcessTerminated(WebKitWebView* view,
                                        WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // Ended by the program itself: nothing to mend.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (window->failures_.tooManyAfter(ProcessFailures::Clock::now()))
    return window->endWithMessage();
  // The page's storage lives outside the web process: the session comes back as after a reload.
  webkit_web_view_load_uri(view, window->url_.c_str());
}

void MainWindow::endWithMessage() {
  GtkWidget* box =
      gtk_message_dialog_new(GTK_WINDOW(window_), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                             GTK_BUTTONS_OK, "%s", repeatedFailuresText(productName_).c_str());
  gtk_window_set_title(GTK_WINDOW(box), productName_.c_str());
  gtk_window_set_modal(GTK_WINDOW(box), TRUE);
  g_signal_connect(box, "response", G_CALLBACK(+[](GtkDialog*, gint, gpointer) {
                     fatalError("the web process crashed three times within a minute");
                   }),
                   nullptr);
  gtk_widget_show(box);
}

}  // namespace gearloom
