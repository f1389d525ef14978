/*
 * Checks keepOnlyTextEditing by building WebKit context menus from lists of stock actions,
 * filtering each menu in place, and reading the surviving items back as a list of actions. Each
 * case pairs what WebKit might offer for one kind of click with what must remain. Separators are
 * part of both lists, so the comparison also checks which separators survive, and that none is
 * left at either end.
 */
#include "host/gtk/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/gtk/gobject_ptr.h"

namespace gearloom {
namespace {

// NO_ACTION works in both directions here. menuOf turns it into a separator item, and actionsOf
// turns any separator item back into it, so the expected lists can place separators among real
// actions.
constexpr auto kSeparator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// A menu as WebKit builds it: stock items, with NO_ACTION standing for a separator.
GPtr<WebKitContextMenu> menuOf(const std::vector<WebKitContextMenuAction>& actions) {
  GPtr<WebKitContextMenu> menu(webkit_context_menu_new());
  for (const auto action : actions) {
    // Items are appended in vector order, so the built menu lists them in the same order as the
    // case.
    webkit_context_menu_append(
        menu.get(), action == kSeparator ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

std::vector<WebKitContextMenuAction> actionsOf(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> actions;
  // Walks the items in their current order, so it sees the menu as the filter left it.
  for (GList* entry = webkit_context_menu_get_items(menu); entry; entry = entry->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(entry->data);
    actions.push_back(webkit_context_menu_item_is_separator(item)
                          ? kSeparator
                          : webkit_context_menu_item_get_stock_action(item));
  }
  return actions;
}

TEST(ContextMenuTest, KeepsTextEditingAndDropsWhatSavesOpensReloadsOrInspects) {
  struct Case {
    const char* name;
    std::vector<WebKitContextMenuAction> offered;
    std::vector<WebKitContextMenuAction> kept;
  };
  // The image, page and link cases expect an empty menu: none of their items is kept, including
  // the clipboard copies of images and links.
  const Case cases[] = {
      {"image",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {}},
      {"page",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {}},
      {"link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {}},
      {"selected text",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
      {"text field",
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, kSeparator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        kSeparator, WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI}},
      {"separators at the ends",
       {kSeparator, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, kSeparator, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        kSeparator},
       {WEBKIT_CONTEXT_MENU_ACTION_PASTE}},
  };
  for (const Case& c : cases) {
    // Labels any failed expectation with the case's name.
    SCOPED_TRACE(c.name);
    const auto menu = menuOf(c.offered);

    // The filter changes the menu in place, which is why the same pointer is read back afterwards.
    keepOnlyTextEditing(menu.get());

    // Whole sequences are compared. In the text field case, LEARN_SPELLING goes and the two
    // separators around it collapse into one; the separator before INSPECT_ELEMENT goes with it.
    // In the last case, removing RELOAD leaves separators only around PASTE, and none of them may
    // remain.
    EXPECT_EQ(actionsOf(menu.get()), c.kept);
  }
}

}  // namespace
}  // namespace gearloom
