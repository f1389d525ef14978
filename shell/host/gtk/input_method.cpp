/*
 * On X11, switches GTK to its built-in simple input method when nothing names another: no
 * GTK_IM_MODULE, no gtk-im-module setting, and no XIM server in XMODIFIERS. The three values reach
 * namesNoInputMethod as plain strings, with an unset one read as empty through orEmpty.
 */
#include "host/gtk/input_method.h"

#include <gtk/gtk.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace gearloom {

namespace {

constexpr std::string_view kServerModifier = "@im=";

// XMODIFIERS holds "@im=<server>" among other modifiers; "none" names no server.
bool namesServer(std::string_view xModifiers) {
  // Example: "@im=ibus" gives "ibus" and names a server, while "@im=none" and "@im=" do not; the
  // server ends at the next '@', so "@im=fcitx@x" gives "fcitx".
  const auto at = xModifiers.find(kServerModifier);
  if (at == std::string_view::npos) return false;
  std::string_view server = xModifiers.substr(at + kServerModifier.size());
  server = server.substr(0, server.find('@'));
  return !server.empty() && server != "none";
}

std::string_view orEmpty(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace

bool namesNoInputMethod(std::string_view imModuleVariable, std::string_view xModifiers,
                        std::string_view imModuleSetting) {
  // Any one of the three naming a module leaves GTK's settings as they are.
  return imModuleVariable.empty() && imModuleSetting.empty() && !namesServer(xModifiers);
}

void useBuiltInInputMethodWithoutServer() {
#ifdef GDK_WINDOWING_X11
  // Only X11 has the XIM fallback; elsewhere GTK's own default is right.
  if (!GDK_IS_X11_DISPLAY(gdk_display_get_default())) return;
  GtkSettings* settings = gtk_settings_get_default();
  g_autofree char* setting = nullptr;
  g_object_get(settings, "gtk-im-module", &setting, nullptr);
  if (namesNoInputMethod(orEmpty(g_getenv("GTK_IM_MODULE")), orEmpty(g_getenv("XMODIFIERS")),
                         orEmpty(setting))) {
    // Set on the default settings object, so it applies to the whole process rather than one
    // widget.
    g_object_set(settings, "gtk-im-module", "gtk-im-context-simple", nullptr);
  }
#endif
}

}  // namespace gearloom
