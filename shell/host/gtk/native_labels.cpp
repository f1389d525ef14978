#include "host/gtk/native_labels.h"

#include <glib.h>

namespace gearloom {

std::string withoutMnemonic(std::string_view label) {
  std::string text;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '_') {
      text += label[i];
    } else if (i + 1 < label.size() && label[i + 1] == '_') {
      text += '_';
      ++i;
    } else if (!text.empty() && text.back() == '(' && i + 2 < label.size() && label[i + 2] == ')') {
      text.pop_back();
      i += 2;
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string saveDialogTitle() {
  // GTK binds its own text domain when it starts; its buttons take their labels from it too.
  return withoutMnemonic(g_dpgettext2("gtk30", "Stock label", "Save _As"));
}

std::string openDialogTitle() {
  return withoutMnemonic(g_dpgettext2("gtk30", "Stock label", "_Open"));
}

}  // namespace gearloom
