/*
 * Trims WebKit's context menu down to text-editing actions. The signal handler prunes the menu in
 * place, then returns TRUE to suppress the menu when nothing is left in it. Pruning walks the item
 * list once, only collecting the items to drop, and removes them after the walk has finished.
 */
#include "host/gtk/context_menu.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gearloom {
namespace {

constexpr std::array kTextEditingActions = {
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
};

bool editsText(WebKitContextMenuItem* item) {
  return std::ranges::find(kTextEditingActions, webkit_context_menu_item_get_stock_action(item)) !=
         kTextEditingActions.end();
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer) {
  keepOnlyTextEditing(menu);
  // TRUE stops the menu from being shown.
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace

void keepOnlyTextEditing(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> dropped;
  bool separatorPending = false;
  bool anyKept = false;
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    // For example, [Copy, sep, Back, sep, Paste] keeps Copy, then keeps the first separator as
    // pending. It drops Back and drops the second separator because one is already pending, then
    // keeps Paste, giving [Copy, sep, Paste]. A leading separator is always dropped, because
    // anyKept is still false.
    if (webkit_context_menu_item_is_separator(item)) {
      // Kept only between two kept items, and only once.
      if (anyKept && !separatorPending) {
        separatorPending = true;
        continue;
      }
      dropped.push_back(item);
    } else if (editsText(item)) {
      anyKept = true;
      separatorPending = false;
    } else {
      dropped.push_back(item);
    }
  }
  for (WebKitContextMenuItem* item : dropped) webkit_context_menu_remove(menu, item);
  // A separator kept after the last kept item is still at the end, as in [Copy, sep, Back], so it
  // is removed here.
  const guint count = webkit_context_menu_get_n_items(menu);
  if (count > 0) {
    WebKitContextMenuItem* last = webkit_context_menu_get_item_at_position(menu, count - 1);
    if (webkit_context_menu_item_is_separator(last)) webkit_context_menu_remove(menu, last);
  }
}

void limitContextMenuToTextEditing(WebKitWebView* view) {
  // Connected for the view's whole life: the handler holds no data of its own.
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
}

}  // namespace gearloom
