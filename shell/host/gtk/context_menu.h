#pragma once

#include <webkit2/webkit2.h>

namespace gearloom {

// The web view's own context menu offers only text editing: cut, copy, paste, delete, select all,
// spelling suggestions and text input. Whatever saves, opens, reloads, navigates or inspects is
// dropped, and a menu left with nothing is not shown.
void limitContextMenuToTextEditing(WebKitWebView* view);

// Removes every item but the text-editing ones, and the separators left at either end or doubled.
void keepOnlyTextEditing(WebKitContextMenu* menu);

}  // namespace gearloom
