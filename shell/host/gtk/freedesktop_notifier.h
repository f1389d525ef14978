#pragma once

#include <gio/gio.h>

#include <functional>
#include <optional>
#include <string>

#include "host/gtk/gobject_ptr.h"
#include "services/roles/desktop_notifier.h"

namespace gearloom {

// Notifications through the desktop's org.freedesktop.Notifications service on the session bus,
// spoken with GDBus. Each one replaces the one before and carries the action "default"; when the
// service says it was invoked, `onActivated` runs.
class FreedesktopNotifier final : public DesktopNotifier {
 public:
  // `appName` and `iconName` are the desktop entry's name and icon; `desktopEntry` its file's
  // name without ".desktop".
  FreedesktopNotifier(std::string appName, std::string iconName, std::string desktopEntry);
  ~FreedesktopNotifier() override;
  FreedesktopNotifier(const FreedesktopNotifier&) = delete;
  FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

  void show(std::string_view summary, std::string_view body, Shown done) override;
  void onActivated(std::function<void()> activated) { activated_ = std::move(activated); }

 private:
  struct Pending;

  GDBusConnection* bus();
  void notify(std::unique_ptr<Pending> pending);
  static void onCapabilities(GObject* source, GAsyncResult* result, gpointer data);
  static void onNotified(GObject* source, GAsyncResult* result, gpointer data);
  static void onActionInvoked(GDBusConnection*, const char*, const char*, const char*, const char*,
                              GVariant* parameters, gpointer self);

  std::string appName_;
  std::string iconName_;
  std::string desktopEntry_;
  GPtr<GDBusConnection> bus_;
  // Calls under way end with the notifier; their answers then touch nothing.
  GPtr<GCancellable> cancellable_{g_cancellable_new()};
  guint subscription_ = 0;
  // Whether the service reads markup in bodies; unknown until it was asked.
  std::optional<bool> bodyMarkup_;
  guint32 shownId_ = 0;
  std::function<void()> activated_;
};

}  // namespace gearloom
