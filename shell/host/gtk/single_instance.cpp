#include "host/gtk/single_instance.h"

#include <algorithm>

#include "host/gtk/bring_to_front.h"

namespace gearloom {
namespace {

// The interface GApplication speaks, so desktop launchers can activate the program too.
constexpr char kIntrospection[] =
    "<node><interface name='org.freedesktop.Application'>"
    "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "</interface></node>";
constexpr char kInterface[] = "org.freedesktop.Application";
// The bus answers quickly or not at all; a start must not hang on it.
constexpr int kCallTimeoutMs = 1500;

constexpr guint32 kDoNotQueue = 4;
constexpr guint32 kPrimaryOwner = 1;
constexpr guint32 kAlreadyOwner = 4;

std::string objectPathOf(std::string identifier) {
  std::ranges::replace(identifier, '.', '/');
  return "/" + identifier;
}

// RequestName's answer, or 0 when the bus could not be asked.
guint32 requestName(GDBusConnection* bus, const std::string& name) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", name.c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
  if (!reply) return 0;
  guint32 answer = 0;
  g_variant_get(reply, "(u)", &answer);
  return answer;
}

void askToActivate(GDBusConnection* bus, const std::string& name, const std::string& path) {
  // The answer carries nothing: answered or not, the running instance owns the session.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, name.c_str(), path.c_str(), kInterface, "Activate", g_variant_new("(a{sv})", nullptr),
      nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr);
  if (reply) g_variant_unref(reply);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& identifier) {
  bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!bus_) return;
  const std::string path = objectPathOf(identifier);
  // Registered before the name is claimed, so an Activate right after the claim finds it.
  g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  static const GDBusInterfaceVTable vtable{&SingleInstance::onMethodCall, nullptr, nullptr, {}};
  registration_ = g_dbus_connection_register_object(bus_.get(), path.c_str(), node->interfaces[0],
                                                    &vtable, this, nullptr, nullptr);
  const guint32 answer = requestName(bus_.get(), identifier);
  if (answer == 0 || answer == kPrimaryOwner || answer == kAlreadyOwner) return;
  askToActivate(bus_.get(), identifier, path);
  handedOver_ = true;
}

SingleInstance::~SingleInstance() {
  presentOnActivate(nullptr);
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_.get(), registration_);
}

void SingleInstance::presentOnActivate(GtkWidget* window) {
  if (window_)
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  window_ = window ? GTK_WINDOW(window) : nullptr;
  if (window_) g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
}

void SingleInstance::onMethodCall(GDBusConnection*, const char*, const char*, const char*,
                                  const char* method, GVariant*, GDBusMethodInvocation* invocation,
                                  gpointer self) {
  auto* instance = static_cast<SingleInstance*>(self);
  if (g_strcmp0(method, "Activate") == 0 && instance->window_) bringToFront(instance->window_);
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

}  // namespace gearloom
