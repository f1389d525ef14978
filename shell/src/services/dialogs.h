#pragma once

#include <memory>

namespace gearloom {

class DesktopShell;
class NativeMessageBox;
class SaveDialog;
class SavePermits;

// `dialog.save` (whose chosen path permits the next write) and `dialog.message`, and the page
// script that routes `alert` to the message box.
void registerDialogs(DesktopShell& shell, std::shared_ptr<SaveDialog> saveDialog,
                     NativeMessageBox& messageBox, std::shared_ptr<SavePermits> permits);

}  // namespace gearloom
