#pragma once

#include <memory>

namespace gearloom {

class DesktopShell;
class NativeMessageBox;
class NativeSaveDialog;
class SavePermits;

// `dialog.save` (whose chosen path permits one write) and `dialog.message`, and the page script
// that routes `alert` to the message box.
void registerDialogs(DesktopShell& shell, NativeSaveDialog& saveDialog,
                     NativeMessageBox& messageBox, std::shared_ptr<SavePermits> permits);

}  // namespace gearloom
