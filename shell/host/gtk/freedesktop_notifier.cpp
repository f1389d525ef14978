/*
 * Sends desktop notifications over the session bus as a chain of asynchronous calls. show opens
 * the bus on first use, and subscribes to ActionInvoked at that point. It asks GetCapabilities
 * once, to learn whether bodies are read as markup, then notify sends Notify and onNotified
 * records the id the service returns. A heap Pending carries the texts and the callback through
 * the chain: each call takes it as its user data, and the next handler takes it back. shownId_
 * goes out as the replaces id and is what onActionInvoked matches, so only the latest notification
 * can be answered.
 */
#include "host/gtk/freedesktop_notifier.h"

#include <memory>
#include <string_view>

namespace gearloom {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// The action key that Notify sends and that onActionInvoked compares against; the label after it
// is what a desktop would show for that action.
constexpr char kDefaultAction[] = "default";
// The label of the default action, which most desktops show nowhere; the inbox button's text.
constexpr char kDefaultActionLabel[] = "信箱";
// A service that does not answer within this time will not show the notification either.
constexpr int kCallTimeoutMs = 5000;

// cancellable_ is cancelled only in the destructor, so a cancelled call must touch neither the
// notifier nor the Pending's callback.
bool cancelled(const GError* error) {
  return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// The reply is a tuple holding one string array; the strings are borrowed with "&s", so they last
// only as long as the reply.
bool listsBodyMarkup(GVariant* capabilities) {
  g_autoptr(GVariantIter) iter = nullptr;
  g_variant_get(capabilities, "(as)", &iter);
  const char* capability = nullptr;
  while (g_variant_iter_next(iter, "&s", &capability)) {
    if (std::string_view(capability) == "body-markup") return true;
  }
  return false;
}

}  // namespace

// The state of one show call, owned by whichever asynchronous call is under way; the handlers read
// `notifier` only after checking that their call was not cancelled.
struct FreedesktopNotifier::Pending {
  FreedesktopNotifier* notifier;
  std::string summary;
  std::string body;
  Shown done;
};

FreedesktopNotifier::FreedesktopNotifier(std::string appName, std::string iconName,
                                         std::string desktopEntry)
    : appName_(std::move(appName)),
      iconName_(std::move(iconName)),
      desktopEntry_(std::move(desktopEntry)) {}

// After the cancel, handlers of calls under way see G_IO_ERROR_CANCELLED and drop their Pending
// without calling back; subscription_ is nonzero only once bus_ was opened.
FreedesktopNotifier::~FreedesktopNotifier() {
  g_cancellable_cancel(cancellable_.get());
  if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

// Connects synchronously, blocking until the session bus answers. A failed connection leaves bus_
// empty, so the next show tries again. The signal is subscribed only once the connection succeeds.
GDBusConnection* FreedesktopNotifier::bus() {
  if (bus_) return bus_.get();
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus_) return nullptr;
  // Only the notification service's own signal counts, and only for our notification.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_.get(), kService, kInterface, "ActionInvoked", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &FreedesktopNotifier::onActionInvoked, this, nullptr);
  return bus_.get();
}

// A missing bus calls done before show returns. Once bodyMarkup_ is known, the capability query is
// skipped and Notify goes out at once.
void FreedesktopNotifier::show(std::string_view summary, std::string_view body, Shown done) {
  GDBusConnection* connection = bus();
  if (!connection) return done(Failure{"no session bus for desktop notifications"});
  auto pending = std::make_unique<Pending>(
      Pending{this, std::string(summary), std::string(body), std::move(done)});
  if (bodyMarkup_) return notify(std::move(pending));
  g_dbus_connection_call(connection, kService, kPath, kInterface, "GetCapabilities", nullptr,
                         G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         cancellable_.get(), &FreedesktopNotifier::onCapabilities,
                         pending.release());
}

// Takes back the Pending released by show; on cancellation the unique_ptr deletes it and done
// never runs.
void FreedesktopNotifier::onCapabilities(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) answer =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (cancelled(error)) return;
  FreedesktopNotifier& notifier = *pending->notifier;
  // A service that cannot say is taken at its word for plain text; Notify then tells whether it
  // is there at all.
  notifier.bodyMarkup_ = answer && listsBodyMarkup(answer);
  notifier.notify(std::move(pending));
}

// Reached only with bodyMarkup_ set, by show or onCapabilities. Notify takes the app name, the
// replaces id, the icon, the summary, the body, the actions as key and label pairs, the hints, and
// an expiry of -1, which leaves the timeout to the server. With shownId_ still 0, the service
// creates a new notification.
void FreedesktopNotifier::notify(std::unique_ptr<Pending> pending) {
  // Notice texts come from the club server: a service that reads markup gets them escaped, so
  // they show as the text they are and never as links or images.
  g_autofree char* escaped =
      *bodyMarkup_ ? g_markup_escape_text(pending->body.c_str(), -1) : nullptr;
  const char* body = escaped ? escaped : pending->body.c_str();
  const char* actions[] = {kDefaultAction, kDefaultActionLabel, nullptr};
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                        g_variant_new_string(desktopEntry_.c_str()));
  // Passing &hints ends the builder into the a{sv} argument, and the floating tuple is consumed by
  // the call.
  GVariant* parameters =
      g_variant_new("(susss^asa{sv}i)", appName_.c_str(), shownId_, iconName_.c_str(),
                    pending->summary.c_str(), body, actions, &hints, -1);
  g_dbus_connection_call(bus_.get(), kService, kPath, kInterface, "Notify", parameters,
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         cancellable_.get(), &FreedesktopNotifier::onNotified, pending.release());
}

// A failed Notify reports the service's own message. On success, the returned id becomes shownId_
// for the next replace and for matching actions.
void FreedesktopNotifier::onNotified(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) answer =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  if (cancelled(error)) return;
  if (!answer) {
    return pending->done(
        Failure{std::string("the desktop did not show the notification: ") + error->message});
  }
  g_variant_get(answer, "(u)", &pending->notifier->shownId_);
  pending->done(Done{});
}

// Runs for every ActionInvoked the service sends, other applications' included. Only a well-typed
// signal carrying the last shown id and "default" reaches activated_. An id of 0 is skipped
// because shownId_ is 0 before anything was shown.
void FreedesktopNotifier::onActionInvoked(GDBusConnection*, const char*, const char*, const char*,
                                          const char*, GVariant* parameters, gpointer self) {
  auto* notifier = static_cast<FreedesktopNotifier*>(self);
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) return;
  guint32 id = 0;
  const char* action = nullptr;
  g_variant_get(parameters, "(u&s)", &id, &action);
  if (id == 0 || id != notifier->shownId_ || std::string_view(action) != kDefaultAction) return;
  if (notifier->activated_) notifier->activated_();
}

}  // namespace gearloom
